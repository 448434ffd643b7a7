// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// One whole run of eprog on a console and a port backend, from start-up to quit. Returns what the
// process should do once the terminal is restored: its exit status and a message for the user
// (empty when there is none).
#include <string>

#include "platform/port_io.h"
#include "console/console.h"
#include "shell/eprog.h"

struct EprogExit {
  int status = 0;
  std::string message;
  bool screenStays = false;  // a normal end: the last screen stays in the terminal
};

// After a signal (ProgramAbort): whatever interrupted the run, the supplies must not stay on the
// chips. A second signal during the reset does not stop it.
void switch_adapter_off(AdapterDriver& driver);

EprogExit run_eprog(Console& console, PortIo& ports, const EprogSettings& settings,
                    ChipPlacement* placement = nullptr);
