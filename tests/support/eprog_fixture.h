// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// One eprog program run for tests: scripted keys, the emulated screen, a port backend (the recorder
// or the simulated programmer, which is given each chosen type as the shell gives it), the driver
// and the shared records, with a buffer on the heap (so the sanitizer sees every stray index) and
// a device type chosen through the catalogue tables as the TYPE menu would.
//
//   EprogFixture f;
//   f.choose_type("Intel", "2716");
//   f.terminal.keys("Y").then(...).esc();
//   verify_command(f.ops());
#include <cstdint>
#include <cstring>
#include <memory>
#include <stdexcept>
#include <string>
#include <type_traits>
#include <vector>

#include "adapter/adapter_driver.h"
#include "catalogue/catalogue.h"
#include "catalogue/catalogue_menus.h"
#include "support/recording_ports.h"
#include "support/scripted_terminal.h"
#include "console/console.h"
#include "shell/eprog.h"
#include "shell/main_menu.h"
#include "sim/chip.h"
#include "sim/simulated_programmer.h"

template <typename Ports>
struct EprogFixtureOn {
  // bufferBytes: 0x10000 or 0x20000.
  explicit EprogFixtureOn(uint32_t bufferBytes = 0x10000) : storage(bufferBytes, 0xff) {
    e.buffer.lowHalf = storage.data();
    e.buffer.highHalf = bufferBytes == 0x20000 ? storage.data() + 0x10000 : nullptr;
    e.buffer.sizeBytes = bufferBytes;
    e.selection.bufferSize = bufferBytes == 0x20000 ? 1 : 0;
    if constexpr (std::is_base_of_v<SimulatedProgrammer, Ports>) {
      e.chipPlacement = &ports;
    }
    driver.adapter_set_ports(e.flags.ioBase);
    driver.adapter_init();
  }
  EprogFixtureOn(const EprogFixtureOn&) = delete;
  EprogFixtureOn& operator=(const EprogFixtureOn&) = delete;

  // The type of that name in the maker's list, as the TYPE menu takes it; the driver is told, as
  // the main loop does after every key.
  void choose_type(const char* manufacturer, const char* type) {
    for (int m = 0; m < manufacturerCount; ++m) {
      if (std::strcmp(manufacturerNames[m], manufacturer) != 0) continue;
      for (int t = 0; t < typeLists[m].count; ++t) {
        if (std::strcmp(device_type(m, t).name, type) != 0) continue;
        apply_manufacturer_choice(e.selection_context(), m);
        apply_type_choice(e.selection_context(), m, t);
        tell_driver();
        return;
      }
    }
    throw std::invalid_argument(std::string("no such type: ") + manufacturer + " " + type);
  }

  // Sockets 1..8.
  void set_gang(int sockets) {
    e.selection.gang = static_cast<uint16_t>(sockets - 1);
    tell_driver();
  }
  void set_algorithm(Algorithm algorithm) {
    e.selection.algorithm = index_of(algorithm);
    set_vcc_for_algorithm(e.selection_context());
    tell_driver();
  }
  void tell_driver() { hand_selection_to_driver(e); }

  // Simulated programmer only: a fresh chip of the selected type, with faults, in a socket (0-7).
  SimChip& put_chip(int socket, ChipFaults faults = {}, uint32_t serial = 1) {
    const Selection& s = e.selection;
    ports.insert_chip(socket, make_chip(Family(s.family), Vpp(s.vpp), Algorithm(s.algorithm), serial + static_cast<uint32_t>(socket),
                                        std::move(faults)));
    return *ports.chip(socket);
  }

  // The text of a row from column col up to column last, trailing blanks dropped (code page 437
  // bytes, one a column, so frame lines do not shift the columns).
  std::string text_at(int r, int col, int last = 78) const {
    std::string s = console.screen().row_bytes(r).substr(static_cast<size_t>(col), static_cast<size_t>(last - col + 1));
    const size_t end = s.find_last_not_of(' ');
    return end == std::string::npos ? std::string() : s.substr(0, end + 1);
  }
  uint8_t& byte(uint32_t address) { return e.buffer.buffer_at(address); }
  // What a chip operation started from the main menu now would work on.
  OperationContext ops() { return e.operation_context(); }

  ScriptedTerminal terminal;
  Console console{terminal};
  Ports ports;
  AdapterDriver driver{ports};
  std::vector<uint8_t> storage;
  Eprog e{console, driver};
};

using EprogFixture = EprogFixtureOn<RecordingPorts>;
using SimFixture = EprogFixtureOn<SimulatedProgrammer>;
