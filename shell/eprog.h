// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// One program run of eprog: the records every command reads and writes, owned here and handed
// to each command by reference (no globals, so that tests can run many programs in one process).
#include <cstdint>
#include <string>
#include <vector>

#include "adapter/adapter_driver.h"
#include "buffer/buffer_context.h"
#include "buffer/memory_buffer.h"
#include "catalogue/operation_range.h"
#include "catalogue/selection.h"
#include "catalogue/selection_context.h"
#include "console/console.h"
#include "operations/operation_context.h"
#include "shell/shell_flags.h"
#include "sim/chip_placement.h"

// Settings from the environment, read once by main.
struct EprogSettings {
  std::string dataDir = ".";        // where epp.dat and SETUP.DAT live (the current directory)
  std::string debuggerCommand;      // the buffer tool for DEBUG MEMORY BUFFER (EPROG_DEBUGGER)
  DriverHolds holds{};              // EPROG_SETTLE_US, EPROG_SUPPLY_US
  std::vector<std::string> startNotes;  // what the port backend could not use, shown before the menu
};

struct Eprog {
  Eprog(Console& c, AdapterDriver& d) : console(c), driver(d) {}

  Console& console;
  AdapterDriver& driver;
  Selection selection{};
  OperationRange range{};
  MemoryBuffer buffer{};
  ShellFlags flags{};
  uint16_t bufferChecksum = 0;
  EprogSettings settings{};
  // The simulated programmer's sockets, told each newly chosen type (none on a real card); the
  // driver never sees it. placedType is the type they were last given.
  ChipPlacement* chipPlacement = nullptr;
  const DeviceType* placedType = nullptr;

  // The parts of the record that each kind of command works on.
  SelectionContext selection_context() {
    return {console, selection, range, flags.checksumStale, flags.quitRequested};
  }
  BufferContext buffer_context() { return {console, buffer, flags.checksumStale, settings.debuggerCommand}; }
  OperationContext operation_context() {
    return {console, driver, buffer.bytes(), selection, range, flags.checksumStale, bufferChecksum, flags.redrawMenu,
            flags.DemoMode};
  }
};
