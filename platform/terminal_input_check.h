// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// Both programs read their keys from standard input. When that is no terminal (</dev/null, a
// pipe, a file), ncurses' key reads return at once for ever: the program would draw its menu and
// then spin at full CPU, deaf to the keyboard. They refuse to start instead.
//
// 0 when standard input is a terminal; otherwise a one-line message on standard error and the
// exit status to end with (2).
int refuse_unless_input_is_terminal(const char* program_name);
