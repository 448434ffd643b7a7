// SPDX-License-Identifier: GPL-3.0-or-later
#include "buffer/image_lines.h"

#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstring>

ImageLines::ImageLines(ReadCall read) : read_(std::move(read)) {}

// Only the view is captured, so the caller's bytes must outlive this object. Once at reaches the
// size, n is 0, which fill() takes as the end.
ImageLines::ImageLines(std::span<const uint8_t> bytes)
    : read_([bytes, at = size_t(0)](uint8_t* into, size_t room) mutable -> ssize_t {
        const size_t n = std::min(room, bytes.size() - at);
        if (n) std::memcpy(into, bytes.data() + at, n);
        at += n;
        return ssize_t(n);
      }) {}

ImageLines::ImageLines(int fd)
    : read_([fd](uint8_t* into, size_t room) -> ssize_t {
        for (;;) {
          const ssize_t n = ::read(fd, into, room);
          // A read interrupted by a signal is tried again; other errors go to the caller.
          if (n >= 0 || errno != EINTR) return n;
        }
      }) {}

// Overwrites chunk_, so it may be called only when the chunk is used up. End and failure are
// final: read_ is not called again after either.
bool ImageLines::fill() {
  if (atEnd_ || failed_) return false;
  // One byte past the limit is enough to know the file is too large.
  const uint64_t left = maxFileBytes + 1 - total_;
  const ssize_t n = read_(chunk_, size_t(std::min<uint64_t>(sizeof chunk_, left)));
  if (n < 0) {
    failed_ = true;
    return false;
  }
  if (n == 0) {
    atEnd_ = true;
    return false;
  }
  chunkAt_ = 0;
  chunkEnd_ = size_t(n);
  total_ += uint64_t(n);
  return true;
}

ImageLines::Got ImageLines::next(std::string_view& line) {
  size_t length = 0;
  if (number_ == maxLines) {
    // A file of exactly maxLines lines still ends normally; one more byte makes it too large.
    if (chunkAt_ == chunkEnd_ && !fill()) return failed_ ? Got::readError : Got::end;
    return Got::tooLarge;
  }
  ++number_;
  for (;;) {
    if (chunkAt_ == chunkEnd_ && !fill()) {
      if (failed_) return Got::readError;
      if (length == 0) {
        // No line began here, so its count is taken back and number() stays at the last real line.
        --number_;
        return Got::end;
      }
      break;  // a last line without its LF
    }
    if (total_ > maxFileBytes) return Got::tooLarge;
    const uint8_t* from = chunk_ + chunkAt_;
    const uint8_t* lf = static_cast<const uint8_t*>(std::memchr(from, '\n', chunkEnd_ - chunkAt_));
    const size_t take = size_t((lf ? lf : chunk_ + chunkEnd_) - from);
    // Checked before the copy, as line_ holds just maxLineBytes. A CR and trailing blanks count
    // towards the limit, the LF does not.
    if (length + take > maxLineBytes) return Got::tooLong;
    std::memcpy(line_ + length, from, take);
    length += take;
    chunkAt_ += take;
    if (lf) {
      ++chunkAt_;
      break;
    }
  }
  while (length > 0 && (line_[length - 1] == '\r' || line_[length - 1] == ' ' || line_[length - 1] == '\t')) --length;
  // The view points into line_ and is valid only until the next call.
  line = std::string_view(line_, length);
  return Got::line;
}
