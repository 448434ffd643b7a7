// SPDX-License-Identifier: GPL-3.0-or-later
// Runs a program with SIGWINCH blocked, so that it is never told of a resize: the blocked mask
// survives exec, and no handler the program installs will ever run.
#include <signal.h>
#include <unistd.h>

#include <cstdio>

int main(int argc, char** argv) {
  if (argc < 2) {
    std::fprintf(stderr, "usage: without_resize_signal program [argument ...]\n");
    return 2;
  }
  sigset_t set;
  sigemptyset(&set);
  sigaddset(&set, SIGWINCH);
  sigprocmask(SIG_BLOCK, &set, nullptr);
  execvp(argv[1], argv + 1);
  std::perror(argv[1]);
  return 127;
}
