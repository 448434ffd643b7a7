// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// What the buffer commands (LOAD, SAVE, DISPLAY & EDIT, DIR, DEBUG) work on.
#include <string>

#include "buffer/memory_buffer.h"
#include "console/console.h"

struct BufferContext {
  Console& console;
  MemoryBuffer& buffer;
  bool& checksumStale;                 // set whenever a command changes buffer bytes
  const std::string& debuggerCommand;  // the tool DEBUG MEMORY BUFFER starts; blank: hexedit
};
