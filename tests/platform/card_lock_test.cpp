// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/card_lock.h"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <csignal>
#include <string>

#include "platform/abort.h"
#include "support/lock_holder.h"
#include "support/temp_dir.h"

namespace {

bool has_control_bytes(const std::string& text) {
  for (const char c : text) {
    if (static_cast<unsigned char>(c) < 0x20 || c == 0x7f) return true;
  }
  return false;
}

TEST(CardLockPath, OneFilePerJumperBaseInTheSystemLockFolder) {
  const struct {
    uint16_t base;
    const char* path;
    const char* named;
  } cases[] = {{0x200, "/run/lock/eprog-200.lock", "200H"},
               {0x280, "/run/lock/eprog-280.lock", "280H"},
               {0x2e0, "/run/lock/eprog-2E0.lock", "2E0H"}};
  for (const auto& c : cases) {
    EXPECT_EQ(card_lock_path(c.base), c.path);
    EXPECT_EQ(io_base_text(c.base), c.named);
  }
  EXPECT_EQ(card_lock_path(0x240, "/tmp/x"), "/tmp/x/eprog-240.lock");
  EXPECT_EQ(card_in_use_message("280H", 4321), "the programmer at 280H is in use by process 4321");
  // A simulator folder comes from the environment: its control bytes, C1 ones in UTF-8 too,
  // must not reach the terminal; other UTF-8 stays.
  EXPECT_EQ(card_in_use_message("/tmp/\x1b]0;x\x07sim-\xc2\x9b" "2J-\xc3\xa9", 0),
            "the programmer at /tmp/?]0;x?sim-?2J-\xc3\xa9 is in use by another process");
}

TEST(CardLock, SecondTakerIsRefusedWithTheHoldersPidUntilTheHolderIsKilled) {
  TempDir dir;
  const std::string path = sim_lock_path(dir.path());
  LockHolder holder(path);
  ASSERT_GT(holder.pid, 0);

  CardLock mine;
  LockAttempt attempt = lock_card(path, mine);
  EXPECT_EQ(attempt.result, LockResult::inUse);
  EXPECT_EQ(attempt.holder, holder.pid);
  EXPECT_FALSE(mine.held());

  // SIGKILL leaves the holder no chance to clean up: the kernel drops its flock all the same.
  holder.kill_hard();
  attempt = lock_card(path, mine);
  ASSERT_EQ(attempt.result, LockResult::taken) << attempt.error;
  EXPECT_EQ(dir.read("eprog.lock"), std::to_string(getpid()) + "\n");

  // The lock belongs to the open file, so even this process cannot take it a second time.
  CardLock again;
  attempt = lock_card(path, again);
  EXPECT_EQ(attempt.result, LockResult::inUse);
  EXPECT_EQ(attempt.holder, getpid());
  mine.release();
  EXPECT_EQ(lock_card(path, again).result, LockResult::taken);
}

TEST(CardLock, WaiterIsToldOnceAndTakesTheLockWhenTheHolderQuits) {
  TempDir dir;
  const std::string path = sim_lock_path(dir.path());
  LockHolder holder(path);
  ASSERT_GT(holder.pid, 0);

  std::vector<pid_t> told;
  CardLock mine;
  const LockAttempt attempt = lock_card(path, mine, [&](pid_t pid) {
    told.push_back(pid);
    holder.tell_to_quit();
  });
  ASSERT_EQ(attempt.result, LockResult::taken) << attempt.error;
  EXPECT_EQ(told, std::vector<pid_t>{holder.pid});
  EXPECT_EQ(dir.read("eprog.lock"), std::to_string(getpid()) + "\n");
}

TEST(CardLock, FileRemovedDuringTheWaitIsMadeAgainAndLocked) {
  TempDir dir;
  const std::string path = sim_lock_path(dir.path());
  LockHolder holder(path);
  ASSERT_GT(holder.pid, 0);

  // The waiter ends up holding the file that was removed; a newcomer would make a new one and
  // lock that, and both would drive the card. The waiter must lock the file that is there now.
  CardLock mine;
  const LockAttempt attempt = lock_card(path, mine, [&](pid_t) {
    unlink(path.c_str());
    holder.tell_to_quit();
  });
  ASSERT_EQ(attempt.result, LockResult::taken) << attempt.error;
  CardLock newcomer;
  const LockAttempt late = lock_card(path, newcomer);
  EXPECT_EQ(late.result, LockResult::inUse);
  EXPECT_EQ(late.holder, getpid());
}

TEST(CardLock, AbortSignalEndsTheWait) {
  TempDir dir;
  const std::string path = sim_lock_path(dir.path());
  LockHolder holder(path);
  ASSERT_GT(holder.pid, 0);
  CardLock mine;
  const LockAttempt attempt = lock_card(path, mine, [](pid_t) { request_abort(SIGINT); });
  clear_abort();
  EXPECT_EQ(attempt.result, LockResult::interrupted);
  EXPECT_FALSE(mine.held());
}

// The real card may be run by root through sudo one time and by a user with CAP_SYS_RAWIO the
// next: the file that root made, whatever its umask, must still be lockable by that user.
TEST(CardLock, FileRootMadeUnderAStrictUmaskIsLockedByAnotherUserToo) {
  if (geteuid() != 0) GTEST_SKIP() << "needs root";
  TempDir dir;
  ASSERT_EQ(chmod(dir.path().c_str(), 01777), 0);  // as /run/lock
  const std::string path = card_lock_path(0x280, dir.path());
  const mode_t umaskBefore = umask(077);
  CardLock rootsLock;
  const LockResult rootTook = lock_card(path, rootsLock).result;
  umask(umaskBefore);
  ASSERT_EQ(rootTook, LockResult::taken);

  // As nobody: 0 when the lock was had, 1 refused naming root's pid, 2 anything else.
  const auto as_nobody = [&path] {
    const pid_t child = fork();
    if (child == 0) {
      if (setgid(65534) != 0 || setuid(65534) != 0) _exit(3);
      CardLock lock;
      const LockAttempt attempt = lock_card(path, lock);
      if (attempt.result == LockResult::taken) _exit(0);
      _exit(attempt.result == LockResult::inUse && attempt.holder == getppid() ? 1 : 2);
    }
    int status = -1;
    waitpid(child, &status, 0);
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
  };
  EXPECT_EQ(as_nobody(), 1);
  rootsLock.release();
  EXPECT_EQ(as_nobody(), 0);
  // Nobody may not write into root's file: it locked the file read-only, and the pid is root's.
  EXPECT_EQ(dir.read("eprog-280.lock"), std::to_string(getpid()) + "\n");
}

// What stands at the lock file's name may have been put there by another user: the program is
// root when it takes the real card's lock.
TEST(CardLock, AnythingButAPlainFileIsLeftAloneAndNamedPrintably) {
  TempDir dir;
  const std::string victim = dir.file("victim");
  const struct {
    const char* name;
    void (*make)(const std::string& path, const std::string& victim);
    const char* says;
  } cases[] = {
      {"link", [](const std::string& p, const std::string& v) { ASSERT_EQ(symlink(v.c_str(), p.c_str()), 0); },
       "symbolic link"},
      {"dangling link",
       [](const std::string& p, const std::string& v) { ASSERT_EQ(symlink((v + ".new").c_str(), p.c_str()), 0); },
       "symbolic link"},
      {"hard link", [](const std::string& p, const std::string& v) { ASSERT_EQ(link(v.c_str(), p.c_str()), 0); },
       "hard link"},
      {"fifo", [](const std::string& p, const std::string&) { ASSERT_EQ(mkfifo(p.c_str(), 0600), 0); }, "pipe"},
      {"folder", [](const std::string& p, const std::string&) { ASSERT_EQ(mkdir(p.c_str(), 0700), 0); }, "folder"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    dir.write("victim", "precious\n");
    // Each case in a folder of its own, whose name carries control bytes.
    const std::string folder = dir.file(std::string(c.name) + "\x1b[2J");
    ASSERT_EQ(mkdir(folder.c_str(), 0700), 0);
    const std::string path = sim_lock_path(folder);
    c.make(path, victim);

    CardLock lock;
    const LockAttempt attempt = lock_card(path, lock);
    EXPECT_EQ(attempt.result, LockResult::failed);
    EXPECT_FALSE(lock.held());
    EXPECT_NE(attempt.error.find(c.says), std::string::npos) << attempt.error;
    EXPECT_FALSE(has_control_bytes(attempt.error)) << attempt.error;
    EXPECT_EQ(dir.read("victim"), "precious\n");
    EXPECT_FALSE(dir.exists("victim.new"));
  }
}

TEST(CardLock, HolderPidIsTakenOnlyWhenTheFileHoldsJustALivePid) {
  TempDir dir;
  const std::string path = sim_lock_path(dir.path());
  const std::string self = std::to_string(getpid());
  const pid_t child = fork();
  if (child == 0) _exit(0);
  ASSERT_GT(child, 0);
  waitpid(child, nullptr, 0);
  const std::string gone = std::to_string(child);

  const struct {
    std::string content;
    bool named;
  } cases[] = {{self + "\n", true},
               {self, true},
               {"", false},
               {"\n", false},
               {gone + "\n", false},
               {"0\n", false},
               {"-1\n", false},
               {self + "\x1b[2J\n", false},
               {"\x1b[2J" + self, false},
               {self + "\n" + self + "\n", false},
               {"99999999999\n", false},
               {std::string(100000, '7'), false}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.content.substr(0, 20));
    dir.write("eprog.lock", c.content);
    // The holder here is a second open of the file by this process, which wrote what it liked.
    const int fd = open(path.c_str(), O_RDONLY | O_CLOEXEC);
    ASSERT_GE(fd, 0);
    ASSERT_EQ(flock(fd, LOCK_EX | LOCK_NB), 0);
    CardLock lock;
    const LockAttempt attempt = lock_card(path, lock);
    close(fd);
    EXPECT_EQ(attempt.result, LockResult::inUse);
    EXPECT_EQ(attempt.holder, c.named ? getpid() : 0);
    EXPECT_EQ(dir.read("eprog.lock"), c.content) << "the refused one wrote to the holder's file";
  }
}

}  // namespace
