// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// AUTO in eight sockets, run through the menu's own AUTO command with scripted keys and the
// screen drawn to the emulated console: blank check of every socket, the programming pass, the
// verify of every socket. What the benchmarks print about it: wall time, simulated card time,
// the pulse widths that the algorithm asked for, the datasheet times the chips missed.
#include <chrono>
#include <cstdio>
#include <string>

#include "adapter/adapter_driver.h"
#include "bench/bench_image.h"
#include "bench/bench_type.h"
#include "catalogue/catalogue.h"
#include "console/console.h"
#include "operations/chip_commands.h"
#include "shell/eprog.h"
#include "shell/main_menu.h"
#include "sim/simulated_programmer.h"
#include "support/scripted_terminal.h"

inline constexpr uint16_t benchIoBase = 0x280;

// Adds up the unit counts of the program pulses: a pulse starts with the data byte on base+0
// followed by anything but the address images (which follow it only in the adapter reset).
class PulseSumProgrammer : public SimulatedProgrammer {
 public:
  void port_out(uint16_t port, uint8_t value) override {
    if (pendingUnits_ && port != benchIoBase) {
      if (port != benchIoBase + 1) {
        unitSum += pendingUnits_;
        ++pulses;
      }
      pendingUnits_ = 0;
    }
    if (port == benchIoBase && driver) pendingUnits_ = driver->state().pulseUnits;
    SimulatedProgrammer::port_out(port, value);
  }

  const AdapterDriver* driver = nullptr;
  uint64_t unitSum = 0;
  uint64_t pulses = 0;

 private:
  unsigned pendingUnits_ = 0;
};

struct AutoRun {
  bool started = false;  // the type exists and the buffer could be had
  bool allOk = false;    // every socket's result line says OK
  double wall_s = 0, card_s = 0;
  uint64_t pulses = 0, units = 0;
  double pulseWidths_s = 0;  // the sum of the pulse widths (quick-pulse units of 0.1 ms)
  TimingViolations violations{};
};

inline AutoRun run_auto(int manufacturer, const char* type, const DriverHolds& holds) {
  AutoRun r;
  PulseSumProgrammer sim;  // no folder: fresh blank chips, nothing saved
  AdapterDriver driver(sim);
  driver.set_holds(holds);
  sim.driver = &driver;
  driver.adapter_set_ports(benchIoBase);
  driver.adapter_init();

  ScriptedTerminal terminal;
  Console console(terminal);
  Eprog e(console, driver);
  std::string error;
  if (!allocate_memory_buffer(e.buffer, 1, error)) {
    std::fprintf(stderr, "auto_run: %s\n", error.c_str());
    return r;
  }
  MemoryBufferOwner owner(e.buffer);
  BenchImage bytes;
  for (uint32_t i = 0; i < e.buffer.sizeBytes; ++i) e.buffer.buffer_at(i) = bytes.next();
  if (!choose_bench_type(e, manufacturer, type)) return r;
  e.selection.gang = 7;
  set_selection_text(e.selection.gangText, gangTexts[7]);
  e.chipPlacement = &sim;
  hand_selection_to_driver(e);
  r.started = true;

  r.allOk = true;
  terminal.key('Y').then([&](const TextScreen& screen) {
    for (int socket = 0; socket < 8; ++socket) {
      const std::string line = screen.row_bytes(14 + socket).substr(41, 12);
      if (line != " NO." + std::to_string(socket + 1) + " -- OK ") r.allOk = false;
    }
  });
  terminal.esc();

  const auto wallStart = std::chrono::steady_clock::now();
  auto_command(e.operation_context());
  r.wall_s = std::chrono::duration<double>(std::chrono::steady_clock::now() - wallStart).count();
  r.card_s = sim.clock_ns() / 1e9;
  r.pulses = sim.pulses;
  r.units = sim.unitSum;
  r.pulseWidths_s = double(sim.unitSum) * double(fastTimebasePeriod_ns) / 1e9;
  r.violations = sim.timing_violations();
  return r;
}
