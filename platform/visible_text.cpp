// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/visible_text.h"

#include <algorithm>
#include <cstdint>
#include <cstdio>

#include "platform/utf8.h"

namespace {
void escape_byte(std::string& out, uint8_t byte) {
  char hex[5];
  std::snprintf(hex, sizeof hex, "\\x%02x", byte);
  out += hex;
}

// The length of the valid UTF-8 sequence at bytes[i] that is printable (no C1 control), or 0.
size_t printable_sequence(const std::string& bytes, size_t i) {
  char32_t code = 0;
  const size_t length = utf8_sequence(bytes, i, code);
  return code <= 0x9f ? 0 : length;
}
}  // namespace

std::string visible_text(const std::string& bytes) {
  std::string out;
  out.reserve(bytes.size());
  for (size_t i = 0; i < bytes.size();) {
    const uint8_t byte = uint8_t(bytes[i]);
    if (byte >= 0x20 && byte < 0x7f) {
      out += char(byte);
      ++i;
      continue;
    }
    if (const size_t length = byte >= 0x80 ? printable_sequence(bytes, i) : 0) {
      out.append(bytes, i, length);
      i += length;
      continue;
    }
    // A C1 control comes as two bytes: both are shown, so the escape reads as what was there.
    const size_t length = byte == 0xc2 && i + 1 < bytes.size() && uint8_t(bytes[i + 1]) >= 0x80 &&
                                  uint8_t(bytes[i + 1]) <= 0x9f
                              ? 2
                              : 1;
    for (size_t k = 0; k < length; ++k) escape_byte(out, uint8_t(bytes[i + k]));
    i += length;
  }
  return out;
}

std::string visible_lines(const std::string& text) {
  std::string out;
  out.reserve(text.size());
  for (size_t at = 0; at <= text.size();) {
    const size_t end = std::min(text.find('\n', at), text.size());
    out += visible_text(text.substr(at, end - at));
    if (end == text.size()) break;
    out += '\n';
    at = end + 1;
  }
  return out;
}
