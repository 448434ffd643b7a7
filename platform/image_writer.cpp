#include "platform/image_writer.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <climits>
#include <cstdio>
#include <cstdlib>

namespace {
// The folder part of a path, with its slash: "" for a name in the current folder.
std::string folder_of(const std::string& path) {
  const size_t slash = path.rfind('/');
  return slash == std::string::npos ? std::string() : path.substr(0, slash + 1);
}

// A link is replaced at the file it names, not turned into a file itself.
std::string resolved(const std::string& path) {
  char real[PATH_MAX];
  return realpath(path.c_str(), real) ? std::string(real) : path;
}
}  // namespace

ImageWriter::ImageWriter(WriteCall write_call) : writeCall_(write_call ? write_call : ::write) {}

ImageWriter::~ImageWriter() { discard(); }

bool ImageWriter::open_new(const std::string& path) {
  path_ = path;
  fd_ = ::open(path.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
  created_ = fd_ >= 0;
  failed_ = fd_ < 0;
  return !failed_;
}

bool ImageWriter::open_replace(const std::string& path) {
  struct stat old {};
  if (::stat(path.c_str(), &old) == 0 && S_ISREG(old.st_mode)) {
    path_ = resolved(path);
    tempPath_ = folder_of(path_) + ".eprog-save-XXXXXX";
    fd_ = mkostemp(tempPath_.data(), O_CLOEXEC);
    if (fd_ >= 0) {
      created_ = true;
      renaming_ = true;
      if (fchmod(fd_, old.st_mode & 07777) != 0) failed_ = true;
    }
  } else {
    path_ = path;
    // Non-blocking only for the open, so that a pipe nobody reads is refused instead of hanging.
    fd_ = ::open(path.c_str(), O_WRONLY | O_TRUNC | O_NONBLOCK | O_CLOEXEC);
    if (fd_ >= 0) {
      const int flags = fcntl(fd_, F_GETFL);
      if (flags < 0 || fcntl(fd_, F_SETFL, flags & ~O_NONBLOCK) != 0) failed_ = true;
    }
  }
  if (fd_ < 0) failed_ = true;
  return !failed_;
}

bool ImageWriter::write(const uint8_t* data, size_t count) {
  while (!failed_ && count > 0) {
    const ssize_t done = writeCall_(fd_, data, count);
    if (done < 0 && errno == EINTR) continue;
    if (done <= 0) {
      failed_ = true;
      break;
    }
    data += done;
    count -= size_t(done);
  }
  return !failed_;
}

bool ImageWriter::finish() {
  if (fd_ < 0) return false;
  // A device or pipe may not support syncing; only a real failure to reach the disk counts.
  if (!failed_ && fsync(fd_) != 0 && errno != EINVAL && errno != EROFS) failed_ = true;
  if (::close(fd_) != 0) failed_ = true;
  fd_ = -1;
  if (!failed_ && renaming_ && std::rename(tempPath_.c_str(), path_.c_str()) != 0) failed_ = true;
  if (failed_) {
    if (created_) ::unlink(renaming_ ? tempPath_.c_str() : path_.c_str());
  }
  created_ = false;
  return !failed_;
}

void ImageWriter::discard() {
  if (fd_ < 0) return;
  failed_ = true;
  finish();
}
