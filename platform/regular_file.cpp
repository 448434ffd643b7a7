// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/regular_file.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>

FileRead read_regular_file(const std::string& path, size_t limit, std::string& bytes) {
  bytes.clear();
  const int fd = ::open(path.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC | O_NOCTTY);
  if (fd < 0) return FileRead::missing;
  struct stat info {};
  if (::fstat(fd, &info) != 0 || !S_ISREG(info.st_mode)) {
    ::close(fd);
    return FileRead::notRegular;
  }
  FileRead result = FileRead::ok;
  char chunk[4096];
  for (;;) {
    // One byte past the limit tells a file of exactly `limit` bytes from a longer one.
    const size_t want = std::min(sizeof chunk, limit + 1 - bytes.size());
    const ssize_t got = ::read(fd, chunk, want);
    if (got < 0 && errno == EINTR) continue;
    if (got < 0) {
      result = FileRead::failed;
      break;
    }
    if (got == 0) break;
    bytes.append(chunk, size_t(got));
    if (bytes.size() > limit) {
      bytes.resize(limit);
      result = FileRead::tooLarge;
      break;
    }
  }
  ::close(fd);
  return result;
}
