// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// Starting an outside program and waiting for its end, with no shell in between: the words are
// the program's argv as they are, the program is looked up on PATH.
#include <string>
#include <vector>

// -1 when the program cannot be started (not found, not executable, no memory); otherwise its
// exit status (128 + the signal number when a signal ended it).
int run_program_wait(const std::vector<std::string>& argv);
