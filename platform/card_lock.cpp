// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/card_lock.h"

#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <climits>
#include <csignal>
#include <cstdio>
#include <cstring>

#include "platform/abort.h"

namespace {
// Enough for any pid (at most 10 digits) and its line end, and a byte more to see that a file
// holds something else.
constexpr size_t pidReadBytes = 12;
// A lock file removed and made again between our open and our flock is opened again; a file that
// keeps changing under us after this many turns is someone playing.
constexpr int openTurns = 4;

std::string printable(const std::string& text) {
  std::string out;
  for (size_t i = 0; i < text.size(); ++i) {
    const auto c = static_cast<unsigned char>(text[i]);
    const auto next = i + 1 < text.size() ? static_cast<unsigned char>(text[i + 1]) : 0;
    if (c < 0x20 || c == 0x7f) {
      out += '?';
    } else if (c == 0xc2 && next >= 0x80 && next <= 0x9f) {
      // A C1 control written in UTF-8 (U+0080-U+009F): terminals act on these too.
      out += '?';
      ++i;
    } else {
      out += static_cast<char>(c);
    }
  }
  return out;
}

std::string failure(const std::string& path, int cause) {
  if (cause == ELOOP) return printable(path) + " is a symbolic link; it is not followed";
  return printable(path) + ": " + std::strerror(cause);
}

// The lock file at path, made when missing: -1 with error when there is none that may be used.
// writable is false when only a read-only descriptor could be had.
int open_lock_file(const std::string& path, bool& writable, std::string& error) {
  // O_NONBLOCK: a FIFO put there must not hold the open; it is refused below.
  constexpr int flags = O_NOFOLLOW | O_CLOEXEC | O_NOCTTY | O_NONBLOCK;
  writable = true;
  int fd = open(path.c_str(), O_RDWR | flags);
  if (fd < 0 && errno == ENOENT) {
    // O_CREAT only with O_EXCL: on a file that another user owns in a sticky folder, O_CREAT is
    // refused even to root when fs.protected_regular is set.
    fd = open(path.c_str(), O_RDWR | O_CREAT | O_EXCL | flags, 0644);
    // Readable by all whatever the umask: a file of root's with mode 0600 (sudo under umask 077)
    // would keep a user who runs the card through CAP_SYS_RAWIO from ever locking it, and only
    // root may remove it from the sticky folder.
    if (fd >= 0) static_cast<void>(fchmod(fd, 0644));
    if (fd < 0 && errno == EEXIST) fd = open(path.c_str(), O_RDWR | flags);
  }
  if (fd < 0 && errno == EACCES) {
    // Another user's file that we may not write: flock works on a read-only descriptor as well;
    // only the pid in it stays the one of an earlier holder.
    writable = false;
    fd = open(path.c_str(), O_RDONLY | flags);
  }
  if (fd < 0) {
    error = failure(path, errno);
    return -1;
  }
  struct stat st {};
  // One name only: a hard link to another file would have the pid written into that file.
  if (fstat(fd, &st) != 0 || !S_ISREG(st.st_mode) || st.st_nlink != 1) {
    close(fd);
    error = printable(path) + " is not a plain file with one name (a folder, a device, a pipe or a hard link); "
                              "it is left alone";
    return -1;
  }
  return fd;
}

// The pid in the lock file, when the file holds just that and that process still exists.
pid_t read_holder(int fd) {
  char text[pidReadBytes];
  const ssize_t count = pread(fd, text, sizeof text, 0);
  if (count <= 0) return 0;
  auto length = static_cast<size_t>(count);
  if (text[length - 1] == '\n') --length;
  if (length == 0 || length > 10) return 0;
  long long value = 0;
  for (size_t i = 0; i < length; ++i) {
    if (text[i] < '0' || text[i] > '9') return 0;
    value = value * 10 + (text[i] - '0');
  }
  if (value <= 0 || value > INT_MAX) return 0;
  // An earlier holder's pid, left by one that could not write its own, names a process gone.
  if (kill(static_cast<pid_t>(value), 0) != 0 && errno == ESRCH) return 0;
  return static_cast<pid_t>(value);
}

void write_pid(int fd) {
  char text[16];
  const int length = std::snprintf(text, sizeof text, "%d\n", static_cast<int>(getpid()));
  // The pid only serves the message of the one who is refused: a failed write costs nothing else.
  if (ftruncate(fd, 0) == 0 && pwrite(fd, text, static_cast<size_t>(length), 0) != length) {
    static_cast<void>(ftruncate(fd, 0));
  }
}

// Whether path still names the file that fd has open: a file removed or replaced while we waited
// for it locks nothing that a newcomer would look at.
bool still_named(const std::string& path, int fd) {
  struct stat held {};
  struct stat named {};
  return fstat(fd, &held) == 0 && lstat(path.c_str(), &named) == 0 && held.st_dev == named.st_dev &&
         held.st_ino == named.st_ino;
}

// Blocks in flock until the lock is ours. False with cause (EINTR after an abort signal).
bool wait_for_lock(int fd, int& cause) {
  for (;;) {
    // An abort that came before the call would otherwise wait for the holder; one that comes
    // after it interrupts the call (the abort handlers are installed without SA_RESTART).
    if (abort_requested()) {
      cause = EINTR;
      return false;
    }
    if (flock(fd, LOCK_EX) == 0) return true;
    if (errno != EINTR) {
      cause = errno;
      return false;
    }
  }
}
}  // namespace

CardLock::~CardLock() { release(); }

CardLock::CardLock(CardLock&& other) noexcept : fd_(other.fd_) { other.fd_ = -1; }

CardLock& CardLock::operator=(CardLock&& other) noexcept {
  if (this != &other) {
    release();
    fd_ = other.fd_;
    other.fd_ = -1;
  }
  return *this;
}

void CardLock::release() {
  // Closing the last descriptor of the open file drops the flock.
  if (fd_ >= 0) close(fd_);
  fd_ = -1;
}

LockAttempt lock_card(const std::string& path, CardLock& lock, const LockWaiting& waiting) {
  lock.release();
  LockAttempt attempt;
  bool told = false;
  for (int turn = 0; turn < openTurns; ++turn) {
    bool writable = true;
    const int fd = open_lock_file(path, writable, attempt.error);
    if (fd < 0) return attempt;
    if (flock(fd, LOCK_EX | LOCK_NB) != 0) {
      int cause = errno;
      bool ours = false;
      if (cause == EWOULDBLOCK) {
        attempt.holder = read_holder(fd);
        if (!waiting) {
          close(fd);
          attempt.result = LockResult::inUse;
          return attempt;
        }
        if (!told) waiting(attempt.holder);
        told = true;
        ours = wait_for_lock(fd, cause);
      }
      if (!ours) {
        close(fd);
        attempt.result = cause == EINTR ? LockResult::interrupted : LockResult::failed;
        attempt.error = failure(path, cause);
        return attempt;
      }
    }
    if (!still_named(path, fd)) {
      close(fd);
      continue;
    }
    if (writable) write_pid(fd);
    lock.fd_ = fd;
    return {LockResult::taken, 0, {}};
  }
  attempt.result = LockResult::failed;
  attempt.error = printable(path) + " was removed and made again each time it was locked";
  return attempt;
}

std::string io_base_text(uint16_t ioBase) {
  char text[8];
  std::snprintf(text, sizeof text, "%03XH", static_cast<unsigned>(ioBase));
  return text;
}

std::string card_lock_path(uint16_t ioBase, const std::string& lockDir) {
  char name[24];
  std::snprintf(name, sizeof name, "eprog-%03X.lock", static_cast<unsigned>(ioBase));
  return lockDir + "/" + name;
}

std::string sim_lock_path(const std::string& simDir) { return simDir + "/eprog.lock"; }

std::string card_in_use_message(const std::string& where, pid_t holder) {
  const std::string by = holder > 0 ? "process " + std::to_string(holder) : "another process";
  return "the programmer at " + printable(where) + " is in use by " + by;
}
