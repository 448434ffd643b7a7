// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// A shell command run to its end, for the outside tools a test checks against (srec_cat).
#include <sys/wait.h>

#include <cstdio>
#include <string>

// The command's exit status (-1 when it could not be run), with its output and errors together
// in output.
inline int run_command(const std::string& command, std::string& output) {
  output.clear();
  FILE* pipe = popen((command + " 2>&1").c_str(), "r");
  if (!pipe) return -1;
  char chunk[4096];
  for (size_t n; (n = std::fread(chunk, 1, sizeof chunk, pipe)) > 0;) output.append(chunk, n);
  const int status = pclose(pipe);
  return status >= 0 && WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}
