// SPDX-License-Identifier: GPL-3.0-or-later
// The S-record reader on any file, and its writer on whatever it read (text_image_fuzz.h).
#include "buffer/s_record.h"
#include "text_image_fuzz.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  return fuzz_text_image(data, size, read_s_records, s_record_text);
}
