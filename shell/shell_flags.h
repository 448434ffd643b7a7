// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
#include <cstdint>

struct ShellFlags {
  bool redrawMenu = true;      // clear and draw banner, menu and status panel before the next prompt
  bool checksumStale = true;   // buffer or range changed since the range box last summed it
  bool adapterChecked = false; // the start-up identification has run (once per run)
  bool DemoMode = false;       // the user went on without an identified adapter
  bool quitRequested = false;  // the buffer size changed: save and end at the next prompt
  uint16_t ioBase = 0x280;     // adapter I/O base from SETUP.DAT
};
