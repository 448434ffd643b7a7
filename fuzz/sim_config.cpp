// SPDX-License-Identifier: GPL-3.0-or-later
// The simulator's socket setup file, sockets.conf, on any text: the reader keeps every value in
// its range and reports at most one message a line, and at most a few lines in all, each of
// bounded length. Memory stays bounded too: scripts/fuzz.sh runs this target with a small
// allocation limit, and every eighth input is repeated past the size limit, which must be
// refused in one message without being parsed. Then a simulated programmer starts on that file
// and puts chips of one family in (the family picked by the input's length), which applies every
// fault and not-blank byte to the chips and loads the images named.
//
// "/" in the text becomes "_" before the programmer sees it, so that an image name stays inside
// the simulation folder.
#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <sstream>
#include <string>
#include <vector>

#include "catalogue/catalogue.h"
#include "fuzz_support.h"
#include "sim/sim_config.h"
#include "sim/simulated_programmer.h"

namespace {
constexpr uint32_t addressLimit = 0x1ffff;

void check_ranges(const SimConfig& config) {
  for (const SocketSetup& s : config.sockets) {
    for (const StuckBits& b : s.faults.stuck)
      if (b.address > addressLimit) std::abort();
    for (const uint32_t a : s.faults.neverPrograms)
      if (a > addressLimit) std::abort();
    for (const WeakCell& w : s.faults.weak)
      if (w.address > addressLimit || w.pulses < 1 || w.pulses > 1000) std::abort();
    for (const NotBlankByte& n : s.notBlank)
      if (n.address > addressLimit) std::abort();
    if (s.content == SocketContent::image && s.imagePath.empty()) std::abort();
  }
}

// A fresh simulation folder with one image file that a line may name.
std::string fresh_sim_dir() {
  const std::string dir = scratch_dir().file("sim");
  std::error_code ec;
  std::filesystem::remove_all(dir, ec);
  std::filesystem::create_directories(dir, ec);
  if (ec) std::abort();
  scratch_dir().write("sim/image.bin", std::string(300, '\x5a'));
  return dir;
}
}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  std::string text(reinterpret_cast<const char*>(data), size);
  std::vector<std::string> messages;
  std::istringstream in(text);
  check_ranges(parse_sim_config(in, "sockets.conf", messages));
  const size_t lines = size_t(std::count(text.begin(), text.end(), '\n')) + 1;
  if (messages.size() > lines || messages.size() > size_t(simConfigReportedLines) + 1) std::abort();
  for (const std::string& m : messages)
    if (m.size() > simConfigLineLimit + 200) std::abort();

  std::replace(text.begin(), text.end(), '/', '_');
  std::istringstream again(text);
  const SimConfig config = parse_sim_config(again, "sockets.conf", messages);
  SimOptions options;
  options.dir = fresh_sim_dir();
  if (size % 8 == 0 && size > 0) {
    std::string huge;
    while (huge.size() <= simConfigSizeLimit) huge += text;
    scratch_dir().write("sim/sockets.conf", huge);
    const SimulatedProgrammer refused(options);
    if (refused.messages().size() != 1 || refused.messages()[0].find("too large") == std::string::npos) std::abort();
  }
  scratch_dir().write("sim/sockets.conf", text);
  SimulatedProgrammer sim(options);
  const int family = int(size % familyCount);
  sim.insert_chips(Family(family), Vpp::v25_0, Algorithm::normal50ms);
  // Every address the file names reads through the chip's outputs, inside the part or not.
  for (int s = 0; s < socketCount; ++s) {
    const SimChip* chip = sim.chip(s);
    if (!chip) continue;
    const ChipFaults& f = config.sockets[s].faults;
    // Stuck bits show on the outputs; of two lines for one address the later one wins.
    for (size_t i = 0; i < f.stuck.size(); ++i) {
      const StuckBits& b = f.stuck[i];
      const uint8_t v = chip->output_value(b.address);
      const bool overridden = std::any_of(f.stuck.begin() + long(i) + 1, f.stuck.end(),
                                          [&b](const StuckBits& later) { return later.address == b.address; });
      if (!overridden && !chip->damaged() && (v & b.mask) != (b.value & b.mask)) std::abort();
    }
    for (const uint32_t a : f.neverPrograms) chip->output_value(a);
    for (const WeakCell& w : f.weak) chip->output_value(w.address);
  }
  return 0;
}
