// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// Ending the program from anywhere: Ctrl-C, SIGTERM and SIGHUP only raise a flag (the one thing a
// signal handler may do safely); the key wait and the driver's port accesses look at it and throw
// ProgramAbort, which the top level catches to switch the adapter off and restore the terminal.
// A scripted key queue that runs dry ends the program the same way, so no test can hang.

struct ProgramAbort {
  int signal_number = 0;  // 0 when a scripted key queue ran dry
};

void install_abort_signals();
void request_abort(int signal_number) noexcept;
bool abort_requested() noexcept;
int abort_signal() noexcept;
void clear_abort() noexcept;
// Throws ProgramAbort when an abort is pending.
void check_abort();
