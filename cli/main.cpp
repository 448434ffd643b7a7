// SPDX-License-Identifier: GPL-3.0-or-later
// eprog: without arguments the interactive programmer program; with a command (eprog --help) that
// one command, a report and an exit status.
#include <cstdio>

#include "cli/command_run.h"
#include "shell/menu_program.h"

int main(int argc, char** argv) {
  if (argc < 2) return run_menu_program();
  return run_command_line(argc, argv, stdout, stderr);
}
