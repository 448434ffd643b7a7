// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// One program at a time on a card. Two processes on one card interleave their port accesses (one
// switches Vpp on while the other addresses another chip) and ruin parts; two on one simulator
// folder overwrite each other's chip files. So a port backend is opened only under an exclusive
// flock on a lock file of that card: for the real card one per I/O base in the system's lock
// folder, for the simulator one in its folder.
//
// The lock is the flock, not the file: the kernel drops it however the holder ends, SIGKILL
// included, and a file left behind locks nothing. The file only carries the holder's pid for the
// message of the one who is refused.
//
// The lock folder of the real card is writable by every user (/run/lock is sticky 1777 on
// Debian) and the lock is taken while the program is still root, so the file is treated as
// hostile: a link is never followed, anything but a plain file with one name is refused, the pid
// is read bounded and taken only when it is all digits.
#include <sys/types.h>

#include <cstdint>
#include <functional>
#include <string>

// The system's lock folder (FHS: /run/lock, with /var/lock a link to it).
inline constexpr const char* systemLockDir = "/run/lock";

// A held lock; moving it hands the lock over, destroying it frees the lock.
class CardLock;
enum class LockResult { taken, inUse, failed, interrupted };

struct LockAttempt {
  LockResult result = LockResult::failed;
  pid_t holder = 0;   // inUse: the holder's pid as the lock file names it; 0 when not known
  std::string error;  // failed: what went wrong, the path in it made printable
};

// Told once, before a wait begins, with the holder's pid (0 when not known).
using LockWaiting = std::function<void(pid_t holder)>;

class CardLock {
 public:
  CardLock() = default;
  ~CardLock();
  CardLock(CardLock&& other) noexcept;
  CardLock& operator=(CardLock&& other) noexcept;
  CardLock(const CardLock&) = delete;
  CardLock& operator=(const CardLock&) = delete;

  bool held() const { return fd_ >= 0; }
  void release();

 private:
  friend LockAttempt lock_card(const std::string& path, CardLock& lock, const LockWaiting& waiting);
  int fd_ = -1;
};

// Takes the lock on the file at path (made when missing) and writes this process's pid into it.
// Without waiting: inUse when another process holds it. With waiting set: waits for the holder to
// let go (a blocking flock, no polling); interrupted when an abort signal ends the wait.
LockAttempt lock_card(const std::string& path, CardLock& lock, const LockWaiting& waiting = {});

// The real card's lock file: "<lockDir>/eprog-280.lock" for the card at 280H.
std::string card_lock_path(uint16_t ioBase, const std::string& lockDir = systemLockDir);
// The simulator's lock file inside its folder.
std::string sim_lock_path(const std::string& simDir);

// "280H", as the card's base is named to the user.
std::string io_base_text(uint16_t ioBase);
// "the programmer at WHERE is in use by process N" ("by another process" when N is not known);
// WHERE (a folder name from outside) has its control bytes shown as '?'.
std::string card_in_use_message(const std::string& where, pid_t holder);
