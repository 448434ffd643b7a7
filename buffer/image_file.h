// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// Image files to and from the memory buffer, in the format that the name's extension promises
// (see image_format_for). The commands open the file; what is read from it or written to it is
// decided here, and nothing here touches the screen.
#include <cstdint>
#include <cstdio>

#include "buffer/image_text.h"

struct MemoryBuffer;
class ImageWriter;

struct ImageLoad {
  bool opened = false;  // false: the name does not open as a readable file
  ImageFormat format = ImageFormat::binary;
  // What was stored (filled, lowest, highest), or why nothing was. A plain binary image always
  // fills whole records of 128 bytes from the start, the last padded with FFh, up to the
  // buffer's end.
  ImageReadResult read;

  bool ok() const { return opened && read.ok(); }
};

// Reads the open file into the buffer from start (below the buffer's size) on. Whenever the
// result is not ok() the buffer is as it was.
//
// Plain binary: byte n of the file to start + n, in records of 128 bytes; what does not fit is
// left unread, and a file of which not one byte can be read counts as not opened. HEX and
// S-records: each data byte to start + its address in the file; the whole file is checked first,
// and a byte that does not fit is an error.
ImageLoad read_image(MemoryBuffer& buffer, std::FILE* file, ImageFormat format, uint32_t start);

// Writes buffer start..end (end below the buffer's size, not below start) to the open writer,
// leaving writer.finish() to the caller. False at the first write that failed.
//
// Plain binary: records of 128 bytes from start on while a record's first byte lies below end,
// the last cut at the buffer's end; so end itself is left out when end - start is a multiple of
// 128, and start = end writes an empty file. HEX and S-records: every byte from start to end,
// end included, at its buffer address, so that a load at 0 puts back exactly this range.
bool write_image(MemoryBuffer& buffer, ImageWriter& writer, ImageFormat format, uint32_t start, uint32_t end);
