// SPDX-License-Identifier: GPL-3.0-or-later
#include "cli/image_files.h"

#include <sys/stat.h>

#include <cctype>

#include "buffer/image_messages.h"
#include "buffer/load_save.h"
#include "platform/image_writer.h"

namespace {

constexpr uint32_t writeChunkBytes = 4096;

// The LOAD panel's words, as a sentence in a message rather than a notice on a panel:
// "LINE 3: BAD CHECKSUM !" becomes "line 3: bad checksum".
std::string quiet_words(std::string text) {
  if (text.size() >= 2 && text.compare(text.size() - 2, 2, " !") == 0) text.resize(text.size() - 2);
  for (char& ch : text) ch = char(std::tolower(static_cast<unsigned char>(ch)));
  return text;
}

}  // namespace

bool load_image_into_buffer(MemoryBuffer& buffer, const std::string& name, uint32_t start, std::string& error) {
  const ImageLoad load = load_image_file(buffer, name.c_str(), start);
  if (load.ok()) return true;
  error = name + ": " + (load.opened ? quiet_words(image_error_text(load)) : "cannot be read");
  return false;
}

bool save_buffer_image(MemoryBuffer& buffer, const std::string& name, uint32_t first, uint32_t last,
                       std::string& error) {
  struct stat info {};
  ImageWriter writer;
  const bool opened = ::lstat(name.c_str(), &info) == 0 ? writer.open_replace(name) : writer.open_new(name);
  if (!opened) {
    error = name + ": cannot be created";
    return false;
  }
  const ImageFormat format = image_format_for(name);
  if (format != ImageFormat::binary) {
    write_image(buffer, writer, format, first, last);
  } else {
    // Every byte of the range: SAVE's records of 128 would leave the last byte out of a range
    // whose length is one more than a multiple of 128.
    uint8_t chunk[writeChunkBytes];
    for (uint32_t a = first; a <= last && a < buffer.sizeBytes;) {
      uint32_t count = 0;
      while (count < writeChunkBytes && a <= last && a < buffer.sizeBytes) chunk[count++] = buffer.buffer_at(a++);
      if (!writer.write(chunk, count)) break;
    }
  }
  if (writer.finish()) return true;
  error = name + ": write error, not saved";
  return false;
}
