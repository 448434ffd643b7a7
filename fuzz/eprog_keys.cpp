// SPDX-License-Identifier: GPL-3.0-or-later
// The whole of eprog on the simulated programmer, driven by any key sequence: start-up with a
// 2716 chosen in "epp.dat" (short passes), the main menu and every command behind it, until the
// keys run out (the scripted keyboard then ends the run as Ctrl-C would) or the user quits.
//
// Input: every byte is one key. Byte 0 picks the backend too: 7 in its low three bits puts no
// card behind the ports (the identification error screen and the demonstration mode), anything
// else the simulated card.
//
// Checked: no crash and no sanitizer report; at every key wait the cursor is on the 80x25 screen
// and no text was ever placed off it; at the end the supplies of the simulated card are off, and
// "epp.dat" holds a selection when the user quit, or is as it was when the run was ended.
//
// The keys may choose any type, and a pass over a 1-Mbit chip in eight sockets takes minutes in
// this instrumented build: a run is given a budget of port accesses (a little more than programming
// a whole 2716, about 2.3 million) and, when it is spent, ended there as SIGTERM would end it,
// which puts the abort path of every pass under the fuzzer too.
//
// Typed "/" becomes "_": file names given to LOAD, SAVE and DIR stay inside the scratch folder,
// where the run is made, so that no input can reach the files of the machine that fuzzes.
#include <csignal>
#include <cctype>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include "adapter/adapter_driver.h"
#include "catalogue/catalogue.h"
#include "catalogue/catalogue_menus.h"
#include "fuzz_support.h"
#include "platform/abort.h"
#include "platform/none_ports.h"
#include "shell/eprog.h"
#include "shell/eprog_run.h"
#include "shell/settings_files.h"
#include "sim/simulated_programmer.h"

namespace {
constexpr uint64_t portAccessBudget = 3'000'000;

// Counts the accesses on their way to the card and raises SIGTERM's flag once the budget is gone.
class BudgetPorts : public PortIo {
 public:
  explicit BudgetPorts(PortIo& card) : card_(card) {}

  void port_out(uint16_t port, uint8_t value) override {
    spend();
    card_.port_out(port, value);
  }
  uint8_t port_in(uint16_t port) override {
    spend();
    return card_.port_in(port);
  }
  void hold_ns(uint64_t duration_ns) override { card_.hold_ns(duration_ns); }
  uint64_t clock_ns() override { return card_.clock_ns(); }

 private:
  void spend() {
    if (++accesses_ == portAccessBudget) request_abort(SIGTERM);
  }

  PortIo& card_;
  uint64_t accesses_ = 0;
};

// "epp.dat" as eprog writes it after Intel's 2716 was chosen in the TYPE menu.
std::string selection_file_for_2716() {
  ScriptedTerminal terminal;
  Console console(terminal);
  NonePorts ports;
  AdapterDriver driver(ports);
  Eprog e(console, driver);
  for (int m = 0; m < manufacturerCount; ++m) {
    if (std::string(manufacturerNames[m]) != "Intel") continue;
    for (int t = 0; t < typeLists[m].count; ++t) {
      if (std::string(device_type(m, t).name) != "2716") continue;
      apply_manufacturer_choice(e.selection_context(), m);
      apply_type_choice(e.selection_context(), m, t);
      return format_selection_text(e.selection);
    }
  }
  std::abort();
}

const std::string& selection_file() {
  static const std::string eppDat = selection_file_for_2716();
  return eppDat;
}

// Eight texts of at most 19 characters, each ended by CR LF, and the end-of-file byte.
bool well_formed_selection_file(const std::string& bytes) {
  size_t at = 0;
  for (int line = 0; line < 8; ++line) {
    const size_t end = bytes.find("\r\n", at);
    if (end == std::string::npos || end - at >= size_t(selectionTextSize)) return false;
    if (bytes.find_first_of("\r\n\x1a", at) != end) return false;
    at = end + 2;
  }
  return bytes.size() == at + 1 && bytes[at] == '\x1a';
}

// Quitting writes the selection; a run ended as a signal ends it writes nothing. Keys that name
// the file at a SAVE prompt may overwrite it, and then nothing can be said.
void check_selection_file(const EprogExit& exit, const std::vector<uint8_t>& keys) {
  std::string typed(keys.begin(), keys.end());
  for (char& c : typed) c = char(std::tolower(uint8_t(c)));
  if (typed.find("epp.dat") != std::string::npos) return;
  const std::string now = scratch_dir().read("data/epp.dat");
  if (exit.status == 0) {
    if (!well_formed_selection_file(now)) std::abort();
  } else if (exit.status != 128 + SIGTERM && exit.status != 130) {
    std::abort();
  } else if (now != selection_file()) {
    std::abort();
  }
}

// A fresh data folder (epp.dat only) and an empty simulation folder for every input, so that
// nothing one run programs or saves changes the next: a crash file replays alone.
void reset_folders(const std::string& data, const std::string& sim) {
  std::error_code ec;
  std::filesystem::remove_all(data, ec);
  std::filesystem::create_directories(sim, ec);
  if (ec) std::abort();
  scratch_dir().write("data/epp.dat", selection_file());
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int* argc, char*** argv) {
  keep_artifacts_in_start_folder(argc, argv);
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (size == 0) return 0;
  const std::string dataDir = scratch_dir().file("data");
  const std::string simDir = dataDir + "/sim";
  reset_folders(dataDir, simDir);

  std::vector<uint8_t> keys(data, data + size);
  for (uint8_t& k : keys)
    if (k == '/') k = '_';
  ScriptedTerminal terminal;
  queue_checked_keys(terminal, keys.data(), keys.size());
  Console console(terminal);

  EprogSettings settings;
  settings.dataDir = dataDir;
  // DEBUG MEMORY BUFFER then finds no program to start, and says so.
  settings.debuggerCommand = "eprog-fuzz-no-such-debugger";

  const WorkIn workIn(dataDir);
  clear_abort();
  EprogExit exit;
  if ((data[0] & 7) == 7) {
    NonePorts none;
    BudgetPorts ports(none);
    exit = run_eprog(console, ports, settings);
  } else {
    SimOptions options;
    options.dir = simDir;
    SimulatedProgrammer sim(options);
    BudgetPorts ports(sim);
    exit = run_eprog(console, ports, settings, &sim);
    if (sim.vpp_mv() != 0 || sim.vcc_mv() != 0) std::abort();
  }
  clear_abort();
  check_screen(console.screen());
  check_selection_file(exit, keys);
  return 0;
}
