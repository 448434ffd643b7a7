// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/terminal_input_check.h"

#include <unistd.h>

#include <cstdio>

int refuse_unless_input_is_terminal(const char* program_name) {
  if (::isatty(STDIN_FILENO)) return 0;
  std::fprintf(stderr, "%s: standard input is not a terminal; run %s from a terminal\n", program_name, program_name);
  return 2;
}
