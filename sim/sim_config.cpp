// SPDX-License-Identifier: GPL-3.0-or-later
#include "sim/sim_config.h"

#include <cstdlib>
#include <istream>
#include <sstream>

#include "platform/regular_file.h"

SimOptions sim_options_from_environment() {
  SimOptions o;
  const char* dir = std::getenv("EPROG_SIM_DIR");
  if (dir && *dir) {
    o.dir = dir;
  } else if (const char* state = std::getenv("XDG_STATE_HOME"); state && *state) {
    o.dir = std::string(state) + "/eprog/sim";
  } else if (const char* home = std::getenv("HOME"); home && *home) {
    o.dir = std::string(home) + "/.local/state/eprog/sim";
  }
  if (const char* speed = std::getenv("EPROG_SIM_SPEED"); speed && *speed) {
    char* end = nullptr;
    const double v = std::strtod(speed, &end);
    if (end != speed && v > 0) o.speed = v;
  }
  return o;
}

namespace {
bool parse_number(const std::string& text, uint32_t limit, uint32_t& value) {
  if (text.empty()) return false;
  char* end = nullptr;
  const unsigned long v = std::strtoul(text.c_str(), &end, 0);
  if (*end != '\0' || text[0] == '-' || v > limit) return false;
  value = uint32_t(v);
  return true;
}

// One line's words after "socket N"; returns an empty string or what is wrong.
std::string parse_socket_setting(std::vector<std::string>& w, SocketSetup& s) {
  const std::string& what = w[2];
  if (what == "empty") {
    if (w.size() != 3) return "\"empty\" takes nothing after it";
    s.content = SocketContent::empty;
    return {};
  }
  if (what == "image") {
    if (w.size() != 4) return "\"image\" takes one file name";
    s.content = SocketContent::image;
    s.imagePath = w[3];
    return {};
  }
  if (what != "fault") return "unknown setting \"" + what + "\" (use empty, image or fault)";
  if (w.size() < 4) return "\"fault\" needs a kind (stuck, never, weak, overcurrent, notblank)";
  const std::string& kind = w[3];
  uint32_t a = 0, b = 0, c = 0xff;
  if (kind == "stuck") {
    if (w.size() < 6 || w.size() > 7) return "\"stuck\" takes an address, a value and an optional mask";
    if (!parse_number(w[4], 0x1ffff, a) || !parse_number(w[5], 0xff, b) || (w.size() == 7 && !parse_number(w[6], 0xff, c)))
      return "\"stuck\": address up to 1FFFFh, value and mask up to FFh";
    s.faults.stuck.push_back({a, uint8_t(c), uint8_t(b)});
  } else if (kind == "never") {
    if (w.size() != 5 || !parse_number(w[4], 0x1ffff, a)) return "\"never\" takes one address up to 1FFFFh";
    s.faults.neverPrograms.push_back(a);
  } else if (kind == "weak") {
    if (w.size() != 6 || !parse_number(w[4], 0x1ffff, a) || !parse_number(w[5], 1000, b) || b == 0)
      return "\"weak\" takes an address up to 1FFFFh and a pulse count from 1 to 1000";
    s.faults.weak.push_back({a, uint16_t(b)});
  } else if (kind == "overcurrent") {
    const std::string supply = w.size() > 4 ? w[4] : "vpp";
    if (w.size() > 5 || (supply != "vpp" && supply != "vcc")) return "\"overcurrent\" takes vpp or vcc";
    (supply == "vpp" ? s.faults.vppOverCurrent : s.faults.vccOverCurrent) = true;
  } else if (kind == "notblank") {
    b = 0;
    if (w.size() != 4 && w.size() != 6) return "\"notblank\" takes nothing or an address and a value";
    if (w.size() == 6 && (!parse_number(w[4], 0x1ffff, a) || !parse_number(w[5], 0xff, b)))
      return "\"notblank\": address up to 1FFFFh, value up to FFh";
    s.notBlank.push_back({a, uint8_t(b)});
  } else {
    return "unknown fault \"" + kind + "\" (use stuck, never, weak, overcurrent or notblank)";
  }
  return {};
}
}  // namespace

SimConfig parse_sim_config(std::istream& in, const std::string& name, std::vector<std::string>& messages) {
  SimConfig config;
  std::string line;
  int badLines = 0;
  for (int number = 1; std::getline(in, line); ++number) {
    std::string problem;
    if (line.size() > simConfigLineLimit) {
      problem = "line longer than " + std::to_string(simConfigLineLimit) + " characters";
    } else {
      if (const auto hash = line.find('#'); hash != std::string::npos) line.erase(hash);
      std::istringstream words(line);
      std::vector<std::string> w;
      for (std::string word; words >> word;) w.push_back(word);
      if (w.empty()) continue;

      uint32_t n = 0;
      if (w[0] == "floating") {
        if (w.size() != 2 || !parse_number(w[1], 0xff, n))
          problem = "\"floating\" takes one value up to FFh";
        else
          config.hasFloatingValue = true, config.floatingValue = uint8_t(n);
      } else if (w[0] == "socket") {
        if (w.size() < 3 || !parse_number(w[1], socketCount, n) || n == 0)
          problem = "\"socket\" needs a socket number from 1 to 8 and a setting";
        else
          problem = parse_socket_setting(w, config.sockets[n - 1]);
      } else {
        problem = "unknown setting \"" + w[0] + "\" (use socket or floating)";
      }
    }
    if (problem.empty()) continue;
    // A file of garbage would otherwise bury the screen in messages.
    if (++badLines <= simConfigReportedLines)
      messages.push_back(name + " line " + std::to_string(number) + ": " + problem + "; line ignored");
  }
  if (badLines > simConfigReportedLines)
    messages.push_back(name + ": " + std::to_string(badLines - simConfigReportedLines) + " more bad lines ignored");
  return config;
}

SimConfig read_sim_config_file(const std::string& path, std::vector<std::string>& messages) {
  std::string bytes;
  switch (read_regular_file(path, simConfigSizeLimit, bytes)) {
    case FileRead::missing:
      return {};
    case FileRead::notRegular:
      messages.push_back(path + ": not a regular file; not used");
      return {};
    case FileRead::tooLarge:
      messages.push_back(path + ": too large (over " + std::to_string(simConfigSizeLimit / 1024) + " KiB); not used");
      return {};
    case FileRead::failed:
      messages.push_back(path + ": cannot be read; not used");
      return {};
    case FileRead::ok:
      break;
  }
  std::istringstream in(std::move(bytes));
  return parse_sim_config(in, path, messages);
}
