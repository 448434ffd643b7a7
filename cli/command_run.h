// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// eprog with a command: the options, the selection (epp.dat and the options), the image file, the
// card with its identification handshake, the run and its report. Usage and file errors are found
// before the card is touched.
#include <cstdio>

// Returns the exit status: 0 every gang socket OK, 1 a socket failed, 2 a usage or file error,
// 3 the card (no answer, over-current, a stalled timebase), 128+N after signal N.
int run_command_line(int argc, const char* const* argv, std::FILE* out, std::FILE* err);
