// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// Fixtures that need two users. The tests run as root here and as an ordinary user elsewhere:
// "another owner" is a uid that is not ours, given with chown (root only), and "the user" of a
// case that root would get through anyway (a folder without write permission) is an unprivileged
// uid in a child process when we are root, or ourselves when we are not.
#include <sys/types.h>
#include <sys/wait.h>
#include <unistd.h>

#include <functional>

inline constexpr uid_t otherUid = 54321;
inline constexpr gid_t otherGid = 54321;

inline bool running_as_root() { return ::geteuid() == 0; }

// Runs step as an unprivileged user and returns what it returned (false when it could not run).
inline bool as_unprivileged_user(const std::function<bool()>& step) {
  if (!running_as_root()) return step();
  const pid_t child = ::fork();
  if (child < 0) return false;
  if (child == 0) {
    if (::setgid(otherGid) != 0 || ::setuid(otherUid) != 0) ::_exit(2);
    ::_exit(step() ? 0 : 1);
  }
  int status = 0;
  ::waitpid(child, &status, 0);
  return WIFEXITED(status) && WEXITSTATUS(status) == 0;
}

// The uid that as_unprivileged_user runs as.
inline uid_t unprivileged_uid() { return running_as_root() ? otherUid : ::geteuid(); }
inline gid_t unprivileged_gid() { return running_as_root() ? otherGid : ::getegid(); }
