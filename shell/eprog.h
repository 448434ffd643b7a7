// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// One program run of eprog: the records every command reads and writes, owned here and handed
// to each command by reference (no globals, so that tests can run many programs in one process).
#include <cstdint>
#include <functional>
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

// Settings from the environment, read once by main.
struct EprogSettings {
  std::string dataDir = ".";        // where epp.dat and SETUP.DAT live (the current directory)
  std::string debuggerCommand;      // the buffer tool for DEBUG MEMORY BUFFER (EPROG_DEBUGGER)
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
  // Told the selection after every key; only the simulated programmer listens, to put chips of the
  // chosen type in its sockets. The driver never sees it.
  std::function<void(const Selection&)> selectionHook;

  // The parts of the record that each kind of command works on.
  SelectionContext selection_context() {
    return {console, selection, range, flags.checksumStale, flags.quitRequested};
  }
  BufferContext buffer_context() { return {console, buffer, flags.checksumStale, settings.debuggerCommand}; }
  OperationContext operation_context() {
    return {console, driver, buffer, selection, range, flags.checksumStale, bufferChecksum, flags.redrawMenu,
            flags.DemoMode};
  }
};
