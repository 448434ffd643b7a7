// SPDX-License-Identifier: GPL-3.0-or-later
#include "buffer/image_file.h"

#include <algorithm>
#include <cstring>
#include <string>
#include <vector>

#include "buffer/image_lines.h"
#include "buffer/intel_hex.h"
#include "buffer/s_record.h"
#include "buffer/memory_buffer.h"
#include "platform/image_writer.h"

namespace {
constexpr uint32_t recordBytes = 128;  // the transfer record of a plain binary image

// Whole records from a on, the short last one padded with FFh, as far as the buffer reaches.
// False, with the buffer untouched, when not one byte could be read for a read error.
bool load_binary(MemoryBuffer& buffer, FILE* file, uint32_t start, ImageReadResult& result) {
  uint8_t record[recordBytes];
  uint32_t a = start;
  for (bool first = true;; first = false) {
    std::memset(record, 0xff, sizeof record);
    const size_t got = std::fread(record, 1, sizeof record, file);
    if (first && got == 0 && std::ferror(file)) return false;
    // A short record (end of file, or a read error, which counts the same) is stored whole with
    // its FFh padding.
    for (uint32_t i = 0; i < recordBytes && a + i < buffer.sizeBytes; ++i) buffer.buffer_at(a + i) = record[i];
    if (got < sizeof record || a + recordBytes >= buffer.sizeBytes) break;
    a += recordBytes;
  }
  result.filled = true;
  result.lowest = start;
  result.highest = std::min(a + recordBytes, buffer.sizeBytes) - 1;
  return true;
}

std::vector<uint8_t> copy_of(MemoryBuffer& buffer) {
  std::vector<uint8_t> image(buffer.sizeBytes);
  for (uint32_t a = 0; a < buffer.sizeBytes; ++a) image[a] = buffer.buffer_at(a);
  return image;
}

ImageReadResult load_text(MemoryBuffer& buffer, FILE* file, ImageFormat format, uint32_t start) {
  std::vector<uint8_t> image = copy_of(buffer);
  ImageLines lines(fileno(file));
  const ImageReadResult result = format == ImageFormat::intelHex ? read_intel_hex(lines, image, start)
                                                                 : read_s_records(lines, image, start);
  if (result.ok() && result.filled)
    for (uint32_t a = result.lowest; a <= result.highest; ++a) buffer.buffer_at(a) = image[a];
  return result;
}

bool write_binary(MemoryBuffer& buffer, ImageWriter& writer, uint32_t start, uint32_t end) {
  uint8_t record[recordBytes];
  for (uint32_t a = start; a < end; a += recordBytes) {
    const uint32_t room = buffer.sizeBytes - a;
    const uint32_t count = room < recordBytes ? room : recordBytes;
    for (uint32_t i = 0; i < count; ++i) record[i] = buffer.buffer_at(a + i);
    if (!writer.write(record, count)) return false;
  }
  return true;
}
}  // namespace

ImageLoad read_image(MemoryBuffer& buffer, std::FILE* file, ImageFormat format, uint32_t start) {
  ImageLoad load;
  load.format = format;
  if (format == ImageFormat::binary) {
    load.opened = load_binary(buffer, file, start, load.read);
  } else {
    load.opened = true;
    load.read = load_text(buffer, file, format, start);
  }
  return load;
}

bool write_image(MemoryBuffer& buffer, ImageWriter& writer, ImageFormat format, uint32_t start, uint32_t end) {
  if (format == ImageFormat::binary) return write_binary(buffer, writer, start, end);
  const std::vector<uint8_t> image = copy_of(buffer);
  const std::string text =
      format == ImageFormat::intelHex ? intel_hex_text(image, start, end) : s_record_text(image, start, end);
  return writer.write(reinterpret_cast<const uint8_t*>(text.data()), text.size());
}
