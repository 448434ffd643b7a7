// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
#include <sys/wait.h>
#include <unistd.h>

#include <csignal>
#include <string>

#include "platform/card_lock.h"

// A child process that takes the lock and holds it until it reads a byte (then it ends, which
// frees the lock) or is killed.
struct LockHolder {
  pid_t pid = -1;
  int quit[2] = {-1, -1};

  explicit LockHolder(const std::string& path) {
    int ready[2];
    if (pipe(ready) != 0 || pipe(quit) != 0) return;
    pid = fork();
    if (pid == 0) {
      CardLock lock;
      const bool taken = lock_card(path, lock).result == LockResult::taken;
      const char answer = taken ? 'y' : 'n';
      if (write(ready[1], &answer, 1) != 1 || !taken) _exit(1);
      char byte = 0;
      _exit(read(quit[0], &byte, 1) == 1 ? 0 : 1);
    }
    char answer = 0;
    if (pid < 0 || read(ready[0], &answer, 1) != 1 || answer != 'y') pid = -1;
    close(ready[0]);
    close(ready[1]);
  }
  ~LockHolder() {
    if (pid > 0) {
      kill(pid, SIGKILL);
      waitpid(pid, nullptr, 0);
    }
    close(quit[0]);
    close(quit[1]);
  }
  void tell_to_quit() const { static_cast<void>(write(quit[1], "q", 1) == 1); }
  void kill_hard() {
    kill(pid, SIGKILL);
    waitpid(pid, nullptr, 0);
    pid = -1;
  }
};
