// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// Writing a file so that a failure is never reported as success, never costs the user the file
// that was there before, and never changes a file the user did not name or may not write.
//
// A new file is created exclusively: one that appeared since the caller looked is refused, never
// appended to. An existing file is handled by what the rename of a new file over it would do:
//   - a symbolic link is followed only when the link and the file it names both belong to the
//     user; any other link (planted by someone else in a shared folder, or pointing at someone
//     else's file) is itself replaced by the new file, and what it named is left alone;
//   - a regular file the user may not write, or with no write bit at all (the DOS read-only
//     attribute, which stopped root too), is refused;
//   - a regular file with more than one name, of another owner or group, with set-user-ID,
//     set-group-ID or sticky bits, or in a folder where the user cannot create files, is
//     written in place, once the whole new content is in memory: a rename would split the hard
//     link, give the file to the user, drop its mode bits, or not be possible at all;
//   - any other regular file, and a name where nothing is yet, is written under a unique
//     temporary name in its own folder, flushed, and renamed over the old one with the old
//     permission bits; until then the old file stays as it was;
//   - anything else (a device, a pipe with a reader) cannot be renamed over and is written in
//     place as it comes; a pipe without a reader is refused rather than waited for.
#include <sys/types.h>

#include <cstddef>
#include <cstdint>
#include <string>

class ImageWriter {
 public:
  // The write call, replaceable so that a full disk can be stood in for.
  using WriteCall = ssize_t (*)(int fd, const void* data, size_t count);

  explicit ImageWriter(WriteCall write_call = nullptr);
  ~ImageWriter();
  ImageWriter(const ImageWriter&) = delete;
  ImageWriter& operator=(const ImageWriter&) = delete;

  // False when the file cannot be created (or opened, or may not be written).
  bool open_new(const std::string& path);
  bool open_replace(const std::string& path);

  // False at the first byte that could not be written; later calls write nothing.
  bool write(const uint8_t* data, size_t count);

  // Flushes to disk, closes and, for a replaced file, puts the new file in place. False when any
  // step since the open failed; the old file then remains, and a file created here is removed.
  bool finish();

  // The errno of the first step that failed (EACCES for a file refused by its mode bits).
  int error_number() const { return errno_; }

 private:
  enum class Mode { none, direct, viaTemporary, inPlace };
  bool open_temporary(const std::string& target, mode_t mode, gid_t group, bool keepGroup);
  bool open_in_place(const std::string& target);
  bool open_special(const std::string& target);
  bool write_out(const uint8_t* data, size_t count);
  bool fail();
  void discard();

  WriteCall writeCall_;
  Mode mode_ = Mode::none;
  int fd_ = -1;
  bool failed_ = false;
  int errno_ = 0;
  bool created_ = false;  // the file at path_ was made here (removed again on failure)
  std::string path_;
  std::string tempPath_;
  std::string pending_;  // an in-place write's content, written whole in finish()
  mode_t oldMode_ = 0;   // an in-place file's mode bits before the write
};

// The whole of bytes as the file at path, by the rules above (an existing file or none alike).
// False with a reason ("path: error") when the old file, if any, was kept.
bool write_file_safely(const std::string& path, const std::string& bytes, std::string& error,
                       ImageWriter::WriteCall write_call = nullptr);
