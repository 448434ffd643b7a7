#pragma once
// Writing a file so that a failure is never reported as success and never costs the user the file
// that was there before.
//
// A new file is created exclusively: one that appeared since the caller looked is refused, never
// appended to. A regular file that is replaced is written under a temporary name in its own folder
// and renamed over the old one only when every byte is on disk, keeping the old permission bits;
// until then the old file stays as it was. Anything else that exists (a device, a pipe) cannot be
// renamed over and is written in place.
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

  // False when the file cannot be created (or opened, for a special file).
  bool open_new(const std::string& path);
  bool open_replace(const std::string& path);

  // False at the first byte that could not be written; later calls write nothing.
  bool write(const uint8_t* data, size_t count);

  // Flushes to disk, closes and, for a replaced file, puts the new file in place. False when any
  // step since the open failed; the old file then remains, and a file created here is removed.
  bool finish();

 private:
  void discard();

  WriteCall writeCall_;
  int fd_ = -1;
  bool failed_ = false;
  bool created_ = false;   // the file at path_ was made here (removed again on failure)
  bool renaming_ = false;  // written as tempPath_, renamed to path_ at the end
  std::string path_;
  std::string tempPath_;
};
