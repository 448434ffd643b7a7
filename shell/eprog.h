#pragma once
// One program run of eprog: the records every command reads and writes, owned here and handed
// to each command by reference (no globals, so that tests can run many programs in one process).
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "adapter/adapter_driver.h"
#include "catalogue/selection.h"
#include "operations/operation_range.h"
#include "shell/console/console.h"
#include "shell/memory_buffer.h"
#include "shell/shell_flags.h"

// Settings from the environment, read once by main.
struct EprogSettings {
  std::string dataDir = ".";        // where epp.dat and SETUP.DAT live (the current directory)
  std::string debuggerCommand;      // the buffer tool for DEBUG MEMORY BUFFER (EPROG_DEBUGGER)
  std::vector<std::string> startNotices;  // shown on the screen, each with a key wait, before the menu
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
};
