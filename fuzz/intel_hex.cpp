// SPDX-License-Identifier: GPL-3.0-or-later
// The Intel HEX reader on any file, and its writer on whatever it read (text_image_fuzz.h).
#include "buffer/intel_hex.h"
#include "text_image_fuzz.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  return fuzz_text_image(data, size, read_intel_hex, intel_hex_text);
}
