#pragma once
// Image files to and from the memory buffer, in the format that the name's extension promises
// (see image_format_for): the LOAD and SAVE commands and any other front end call these; nothing
// here touches the screen.
#include <cstdint>

#include "buffer/image_text.h"

struct MemoryBuffer;

struct ImageLoad {
  bool opened = false;  // false: the name does not open as a readable file
  ImageFormat format = ImageFormat::binary;
  // What was stored (filled, lowest, highest), or why nothing was. A plain binary image always
  // fills whole records of 128 bytes from the start, the last padded with FFh, up to the
  // buffer's end.
  ImageReadResult read;

  bool ok() const { return opened && read.ok(); }
};

// Loads the file name into the buffer from start (below the buffer's size) on. Whenever the result
// is not ok() the buffer is as it was.
//
// Plain binary: byte n of the file to start + n, in records of 128 bytes; what does not fit is
// left unread. HEX and S-records: each data byte to start + its address in the file; the whole file
// is checked first, and a byte that does not fit is an error.
ImageLoad load_image(MemoryBuffer& buffer, const char* name, uint32_t start);

enum class SaveMode {
  createNew,  // the file must not exist yet
  replace,    // an existing file is replaced whole, or kept as it was if the save fails
};
enum class SaveOutcome { saved, notCreated, writeFailed };

// Saves buffer start..end (end below the buffer's size, not below start) to name.
//
// Plain binary: records of 128 bytes from start on while a record's first byte lies below end,
// the last cut at the buffer's end; so end itself is left out when end - start is a multiple of
// 128, and start = end writes an empty file. HEX and S-records: every byte from start to end,
// end included, at its buffer address, so that a load at 0 puts back exactly this range.
SaveOutcome save_image(MemoryBuffer& buffer, const char* name, uint32_t start, uint32_t end, SaveMode mode);
