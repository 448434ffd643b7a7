// SPDX-License-Identifier: GPL-3.0-or-later
// One program at a time on a card: a second eprog on a simulator folder that the menus hold is
// turned away before its screen starts, and may go on once the holder is gone, however it went.
#include <gtest/gtest.h>

#include <csignal>
#include <string>

#include "eprog_session.h"

namespace {

TEST(CardLockInTheMenus, SecondEprogOnTheSameSimulatorFolderIsRefusedUntilTheHolderIsKilled) {
  EprogTerminal holder;
  ASSERT_TRUE(holder.start()) << holder.screen();
  const pid_t holderPid = holder.program_pid();
  ASSERT_GT(holderPid, 0);

  // The later EPROG_SIM_DIR wins: the second program shares the first one's simulator folder.
  const TmuxSession::Env sameFolder = {{"EPROG_SIM_DIR", holder.simDir.path()}};
  // Its complaint goes to a file: a pane that ends at once is not always there to read.
  EprogTerminal refused;
  ASSERT_TRUE(refused.start(sameFolder, "", "/bin/sh", {"-c", "\"$0\" 2> stderr.txt", EPROG_BINARY}))
      << refused.screen();
  ASSERT_TRUE(refused.tmux().wait_exit(screenWait)) << refused.screen();
  EXPECT_EQ(refused.tmux().exit_status(), 2);
  EXPECT_EQ(refused.dir.read("stderr.txt"), "eprog: the programmer at " + holder.simDir.path() +
                                                " is in use by process " + std::to_string(holderPid) + "\n");
  // Refused before anything of its own began: no screen, no settings file.
  EXPECT_FALSE(refused.dir.exists("epp.dat"));

  // SIGKILL gives the holder no chance to let go: the kernel frees the lock with its last file.
  ASSERT_EQ(::kill(holderPid, SIGKILL), 0);
  ASSERT_TRUE(holder.tmux().wait_exit(screenWait)) << holder.screen();
  EprogTerminal next;
  ASSERT_TRUE(next.start(sameFolder)) << next.screen();
  ASSERT_TRUE(next.quit()) << next.screen();
}

}  // namespace
