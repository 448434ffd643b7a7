// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/image_writer.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <climits>
#include <cstdio>
#include <cstdlib>
#include <cstring>

namespace {
// The folder part of a path, with its slash: "" for a name in the current folder.
std::string folder_of(const std::string& path) {
  const size_t slash = path.rfind('/');
  return slash == std::string::npos ? std::string() : path.substr(0, slash + 1);
}

// The file a link names, when following it cannot reach what the user does not own: the link
// was made by the user, and the file it ends at is the user's. Empty otherwise.
std::string own_link_target(const std::string& path) {
  struct stat link {};
  struct stat target {};
  char real[PATH_MAX];
  if (::lstat(path.c_str(), &link) != 0 || link.st_uid != ::geteuid()) return {};
  if (::stat(path.c_str(), &target) != 0 || target.st_uid != ::geteuid()) return {};
  return realpath(path.c_str(), real) ? std::string(real) : std::string();
}

// Write permission as the kernel grants it, and as DOS's read-only attribute withheld it even
// from root: a file without any write bit is not written over.
bool may_write(const std::string& path, const struct stat& info) {
  if ((info.st_mode & 0222) == 0) {
    errno = EACCES;
    return false;
  }
  return ::access(path.c_str(), W_OK) == 0;
}

bool folder_writable(const std::string& path) {
  const std::string folder = folder_of(path);
  return ::access(folder.empty() ? "." : folder.c_str(), W_OK | X_OK) == 0;
}

// What a file made with open(..., 0666) would get.
mode_t default_file_mode() {
  const mode_t mask = ::umask(022);
  ::umask(mask);
  return 0666 & ~mask;
}
}  // namespace

ImageWriter::ImageWriter(WriteCall write_call) : writeCall_(write_call ? write_call : ::write) {}

ImageWriter::~ImageWriter() { discard(); }

bool ImageWriter::fail() {
  if (!failed_) errno_ = errno;
  failed_ = true;
  return false;
}

bool ImageWriter::open_new(const std::string& path) {
  path_ = path;
  mode_ = Mode::direct;
  fd_ = ::open(path.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
  if (fd_ < 0) return fail();
  created_ = true;
  return true;
}

bool ImageWriter::open_replace(const std::string& path) {
  struct stat entry {};
  if (::lstat(path.c_str(), &entry) != 0) {
    if (errno != ENOENT) return fail();
    return open_temporary(path, default_file_mode(), 0, false);
  }
  std::string target = path;
  if (S_ISLNK(entry.st_mode)) {
    target = own_link_target(path);
    // Not the user's to follow: the link itself gives way to the new file.
    if (target.empty()) return open_temporary(path, default_file_mode(), 0, false);
  }
  struct stat old {};
  if (::stat(target.c_str(), &old) != 0) return fail();
  if (!S_ISREG(old.st_mode)) return open_special(target);
  if (!may_write(target, old)) return fail();
  const bool renameWouldChangeIt =
      old.st_nlink > 1 || old.st_uid != ::geteuid() || (old.st_mode & 07000) != 0 || !folder_writable(target);
  if (renameWouldChangeIt) return open_in_place(target);
  return open_temporary(target, old.st_mode & 0777, old.st_gid, true);
}

bool ImageWriter::open_temporary(const std::string& target, mode_t mode, gid_t group, bool keepGroup) {
  path_ = target;
  tempPath_ = folder_of(target) + ".eprog-save-XXXXXX";
  fd_ = mkostemp(tempPath_.data(), O_CLOEXEC);
  if (fd_ < 0) return fail();
  mode_ = Mode::viaTemporary;
  created_ = true;
  if (keepGroup) {
    struct stat made {};
    if (::fstat(fd_, &made) != 0) return fail();
    // The folder or the user's groups may give the new file another group than the old one had;
    // when it cannot be set back, the old file is written in place instead.
    if (made.st_gid != group && ::fchown(fd_, uid_t(-1), group) != 0) {
      ::close(fd_);
      fd_ = -1;
      ::unlink(tempPath_.c_str());
      created_ = false;
      return open_in_place(target);
    }
  }
  if (::fchmod(fd_, mode) != 0) return fail();
  return true;
}

bool ImageWriter::open_in_place(const std::string& target) {
  path_ = target;
  mode_ = Mode::inPlace;
  struct stat old {};
  if (::stat(target.c_str(), &old) == 0) oldMode_ = old.st_mode & 07777;
  // Opened now, so that a refusal shows before any byte is asked for; truncated only in finish().
  fd_ = ::open(target.c_str(), O_WRONLY | O_NONBLOCK | O_CLOEXEC | O_NOCTTY);
  if (fd_ < 0) return fail();
  return true;
}

bool ImageWriter::open_special(const std::string& target) {
  path_ = target;
  mode_ = Mode::direct;
  // Non-blocking only for the open, so that a pipe nobody reads is refused instead of hanging.
  fd_ = ::open(target.c_str(), O_WRONLY | O_TRUNC | O_NONBLOCK | O_CLOEXEC | O_NOCTTY);
  if (fd_ < 0) return fail();
  const int flags = fcntl(fd_, F_GETFL);
  if (flags < 0 || fcntl(fd_, F_SETFL, flags & ~O_NONBLOCK) != 0) return fail();
  return true;
}

bool ImageWriter::write_out(const uint8_t* data, size_t count) {
  while (!failed_ && count > 0) {
    const ssize_t done = writeCall_(fd_, data, count);
    if (done < 0 && errno == EINTR) continue;
    if (done == 0) errno = EIO;
    if (done <= 0) return fail();
    data += done;
    count -= size_t(done);
  }
  return !failed_;
}

bool ImageWriter::write(const uint8_t* data, size_t count) {
  if (failed_ || fd_ < 0) return false;
  if (mode_ == Mode::inPlace) {
    pending_.append(reinterpret_cast<const char*>(data), count);
    return true;
  }
  return write_out(data, count);
}

bool ImageWriter::finish() {
  if (fd_ < 0) return false;
  if (!failed_ && mode_ == Mode::inPlace) {
    // The old content is overwritten from the start and only then cut to the new length, so that
    // a failure part way leaves as much of a file as possible, never an empty one.
    if (write_out(reinterpret_cast<const uint8_t*>(pending_.data()), pending_.size()) &&
        ::ftruncate(fd_, off_t(pending_.size())) != 0)
      fail();
    // The kernel clears set-user-ID and set-group-ID on a write by anyone but root; the owner may
    // set them again, and the file keeps the mode it had.
    struct stat now {};
    if (!failed_ && ::fstat(fd_, &now) == 0 && (now.st_mode & 07777) != oldMode_) (void)::fchmod(fd_, oldMode_);
  }
  // A device or pipe may not support syncing; only a real failure to reach the disk counts.
  if (!failed_ && fsync(fd_) != 0 && errno != EINVAL && errno != EROFS) fail();
  if (::close(fd_) != 0) fail();
  fd_ = -1;
  if (!failed_ && mode_ == Mode::viaTemporary && std::rename(tempPath_.c_str(), path_.c_str()) != 0) fail();
  if (failed_ && created_) ::unlink(mode_ == Mode::viaTemporary ? tempPath_.c_str() : path_.c_str());
  created_ = false;
  return !failed_;
}

void ImageWriter::discard() {
  if (fd_ < 0) return;
  if (!failed_) errno_ = ECANCELED;
  failed_ = true;
  finish();
}

bool write_file_safely(const std::string& path, const std::string& bytes, std::string& error,
                       ImageWriter::WriteCall write_call) {
  ImageWriter writer(write_call);
  if (writer.open_replace(path) && writer.write(reinterpret_cast<const uint8_t*>(bytes.data()), bytes.size()) &&
      writer.finish())
    return true;
  error = path + ": " + std::strerror(writer.error_number());
  return false;
}
