// SPDX-License-Identifier: GPL-3.0-or-later
// hex_text_to_long on any text: it must stop at the first byte that is no hex digit (the NUL at
// the latest) or after 128 digits, and give the digit run's value modulo 2^32.
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <memory>

#include "console/hex_text.h"

namespace {
int digit_of(uint8_t c) {
  if (c >= '0' && c <= '9') return c - '0';
  if (c >= 'a' && c <= 'f') return c - 'a' + 10;
  if (c >= 'A' && c <= 'F') return c - 'A' + 10;
  return -1;
}
}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  // Exactly the text and its NUL on the heap, so that a scan past the NUL is a sanitizer report.
  const std::unique_ptr<char[]> text(new char[size + 1]);
  std::memcpy(text.get(), data, size);
  text[size] = '\0';

  uint32_t expected = 0;
  size_t digits = 0;
  for (size_t i = 0; i < size && digits < 128; ++i) {
    const int d = digit_of(data[i]);
    if (d < 0) break;
    expected = (expected << 4) | uint32_t(d);
    ++digits;
  }

  uint32_t value = 0xdeadbeef;
  const bool found = hex_text_to_long(text.get(), value);
  if (found != (digits > 0) || value != expected) std::abort();
  return 0;
}
