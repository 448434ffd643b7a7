// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The lines of a text image, read through fixed buffers: a file of any size, or a "line" of
// megabytes with no line end, costs no more memory than a record does, and reading stops at a
// size that no image for the buffer comes near.
#include <sys/types.h>

#include <cstddef>
#include <cstdint>
#include <functional>
#include <span>
#include <string_view>

class ImageLines {
 public:
  // Fills up to room bytes at into; 0 at the end, negative on a read error.
  using ReadCall = std::function<ssize_t(uint8_t* into, size_t room)>;

  // Longer than any record of either format, with room for blanks at its end.
  static constexpr size_t maxLineBytes = 1024;
  // A 128 KiB image in records of one byte each, the longest way to write it, takes about 2.5 MB.
  static constexpr uint64_t maxFileBytes = uint64_t(8) << 20;
  // Such an image takes 131072 lines; the limit keeps a line number within six digits.
  static constexpr uint32_t maxLines = 999999;

  explicit ImageLines(ReadCall read);
  explicit ImageLines(std::span<const uint8_t> bytes);
  // Reads the open file fd (not closed here).
  explicit ImageLines(int fd);

  enum class Got { line, end, tooLong, tooLarge, readError };
  // The next line, without its LF, a CR before it and blanks or tabs at its end. The line number
  // counts from 1 and includes blank lines; at tooLong, tooLarge (past maxLines or maxFileBytes)
  // and readError it names the line being read.
  Got next(std::string_view& line);
  uint32_t number() const { return number_; }

 private:
  bool fill();

  ReadCall read_;
  uint8_t chunk_[16384] = {};
  size_t chunkAt_ = 0;
  size_t chunkEnd_ = 0;
  bool atEnd_ = false;
  bool failed_ = false;
  uint64_t total_ = 0;
  uint32_t number_ = 0;
  char line_[maxLineBytes] = {};
};
