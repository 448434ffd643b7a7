// SPDX-License-Identifier: GPL-3.0-or-later
#ifdef EPROG_HAVE_IO_PORTS
#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>
#include <string>
#include <vector>

#include "platform/io_ports.h"

namespace {
constexpr uid_t nobody = 65534;

// What the child found, one bit per fault, as its exit status.
int drop_to_sudo_user_in_child() {
  setenv("SUDO_UID", "65534", 1);
  setenv("SUDO_GID", "65534", 1);
  uid_t uid = 0;
  gid_t gid = 0;
  invoking_user(uid, gid);
  // The faults are separate bits up to 32, so their sum fits the eight bits of an exit status and
  // several can be reported at once.
  int faults = 0;
  if (uid != nobody || gid != nobody) faults |= 1;
  std::string error;
  if (!drop_privileges(uid, gid, error)) return faults | 2;
  if (getuid() != nobody || geteuid() != nobody || getgid() != nobody || getegid() != nobody) faults |= 4;
  std::vector<gid_t> groups(64);
  const int count = getgroups(static_cast<int>(groups.size()), groups.data());
  for (int i = 0; i < count; ++i) {
    // Supplementary groups survive a change of user ID, so group 0 would still be listed here if
    // only the IDs had been changed.
    if (groups[i] == 0) faults |= 8;
  }
  if (setuid(0) == 0 || seteuid(0) == 0 || setgid(0) == 0) faults |= 16;
  // A user who is not root cannot talk the program into root through the sudo variables.
  setenv("SUDO_UID", "0", 1);
  setenv("SUDO_GID", "0", 1);
  invoking_user(uid, gid);
  if (uid != nobody || gid != nobody) faults |= 32;
  return faults;
}

TEST(DropPrivileges, RootRunThroughSudoBecomesTheSudoUser) {
  if (geteuid() != 0) GTEST_SKIP() << "needs root";
  // Dropping root cannot be undone, so it happens in a child and the later tests keep their rights
  // and environment.
  const pid_t child = fork();
  ASSERT_GE(child, 0);
  // _exit skips the exit handlers and stream buffers inherited from the test program, which would
  // otherwise run or be printed twice.
  if (child == 0) _exit(drop_to_sudo_user_in_child());
  int status = 0;
  ASSERT_EQ(waitpid(child, &status, 0), child);
  ASSERT_TRUE(WIFEXITED(status));
  EXPECT_EQ(WEXITSTATUS(status), 0) << "fault bits (1 ids, 2 drop failed, 4 ids after, 8 root group, "
                                       "16 root regained, 32 sudo variables trusted)";
}
}  // namespace
#endif
