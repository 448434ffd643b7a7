// SPDX-License-Identifier: GPL-3.0-or-later
// AUTO of a 27C010 (Intel "27010": family "271000", 128 KiB, quick-pulse) in eight sockets, run
// through the menu's own AUTO command with scripted keys and the screen drawn to the emulated
// console: blank check of every socket, the programming pass, the verify of every socket. Prints
// the wall time, the simulated time, and the simulated time against the sum of the pulse widths
// the algorithm asked for (what the pulses alone would take on the real card).
#include <chrono>
#include <cstdio>
#include <string>

#include "adapter/adapter_driver.h"
#include "catalogue/catalogue.h"
#include "bench/bench_type.h"
#include "operations/chip_commands.h"
#include "support/scripted_terminal.h"
#include "console/console.h"
#include "shell/eprog.h"
#include "shell/main_menu.h"
#include "sim/simulated_programmer.h"

namespace {

constexpr uint16_t ioBase = 0x280;

// Adds up the unit counts of the program pulses: a pulse starts with the data byte on base+0
// followed by anything but the address images (which follow it only in the adapter reset).
class PulseSumProgrammer : public SimulatedProgrammer {
 public:
  void port_out(uint16_t port, uint8_t value) override {
    if (pendingUnits_ && port != ioBase) {
      if (port != ioBase + 1) {
        unitSum += pendingUnits_;
        ++pulses;
      }
      pendingUnits_ = 0;
    }
    if (port == ioBase && driver) pendingUnits_ = driver->state().pulseUnits;
    SimulatedProgrammer::port_out(port, value);
  }

  const AdapterDriver* driver = nullptr;
  uint64_t unitSum = 0;
  uint64_t pulses = 0;

 private:
  unsigned pendingUnits_ = 0;
};


}  // namespace

int main() {
  PulseSumProgrammer sim;  // no folder: fresh blank chips, nothing saved
  AdapterDriver driver(sim);
  sim.driver = &driver;
  driver.adapter_set_ports(ioBase);
  driver.adapter_init();

  ScriptedTerminal terminal;
  Console console(terminal);
  Eprog e(console, driver);
  std::string error;
  if (!allocate_memory_buffer(e.buffer, 1, error)) {
    std::fprintf(stderr, "auto_bench: %s\n", error.c_str());
    return 1;
  }
  MemoryBufferOwner owner(e.buffer);
  uint32_t x = 0x2545f491;
  for (uint32_t i = 0; i < e.buffer.sizeBytes; ++i) {
    x ^= x << 13, x ^= x >> 17, x ^= x << 5;
    e.buffer.buffer_at(i) = static_cast<uint8_t>(x);
  }

  const int intel = 5;
  choose_bench_type(e, intel, "27010");
  e.selection.gang = 7;
  set_selection_text(e.selection.gangText, gangTexts[7]);
  e.chipPlacement = &sim;
  hand_selection_to_driver(e);

  bool allOk = true;
  terminal.key('Y').then([&](const TextScreen& screen) {
    for (int socket = 0; socket < 8; ++socket) {
      const std::string line = screen.row_bytes(14 + socket).substr(41, 12);
      if (line != " NO." + std::to_string(socket + 1) + " -- OK ") allOk = false;
    }
  });
  terminal.esc();

  const auto wallStart = std::chrono::steady_clock::now();
  auto_command(e.operation_context());
  const double wall_s = std::chrono::duration<double>(std::chrono::steady_clock::now() - wallStart).count();

  const double sim_s = sim.clock_ns() / 1e9;
  const double pulseFloor_s = double(sim.unitSum) * double(fastTimebasePeriod_ns) / 1e9;
  std::printf("AUTO, 27C010 (quick-pulse), 131072 bytes, 8 sockets, through the AUTO command\n");
  std::printf("  wall time            %.3f s (target under 1.5 s)\n", wall_s);
  std::printf("  simulated time       %.1f s\n", sim_s);
  std::printf("  program pulses       %llu, %llu units of 0.1 ms\n", (unsigned long long)sim.pulses,
              (unsigned long long)sim.unitSum);
  std::printf("  pulse widths needed  %.1f s\n", pulseFloor_s);
  std::printf("  simulated / pulses   %.2f\n", pulseFloor_s > 0 ? sim_s / pulseFloor_s : 0.0);
  std::printf("  result lines         %s\n", allOk ? "all eight OK" : "NOT all OK");
  return allOk ? 0 : 1;
}
