// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// eprog without arguments: the interactive programmer program, from the port backend to the
// terminal's restoration. The environment chooses the adapter backend (EPROG_ADAPTER), a port
// trace (EPROG_TRACE) and the buffer tool (EPROG_DEBUGGER). Returns the process's exit status.
int run_menu_program();
