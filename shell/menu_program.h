// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// eprog without arguments: the interactive programmer program, from the port backend to the
// terminal's restoration. The environment chooses the adapter backend (EPROG_ADAPTER), a port
// trace (EPROG_TRACE), the buffer tool (EPROG_DEBUGGER) and the driver's settle and supply holds
// (EPROG_SETTLE_US, EPROG_SUPPLY_US). Returns the process's exit status.
int run_menu_program();
