// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/name_encoding.h"

#include <sys/stat.h>

#include <cstdint>

#include "platform/text_screen.h"

namespace {
// The length of the valid UTF-8 sequence at name[i] (from 2 on; no overlong form, no surrogate,
// nothing beyond 10FFFFh) and its code point, or 0.
size_t utf8_sequence(const std::string& name, size_t i, char32_t& code) {
  const uint8_t lead = uint8_t(name[i]);
  size_t length = 0;
  if (lead >= 0xc2 && lead <= 0xdf) length = 2, code = lead & 0x1fu;
  else if (lead >= 0xe0 && lead <= 0xef) length = 3, code = lead & 0x0fu;
  else if (lead >= 0xf0 && lead <= 0xf4) length = 4, code = lead & 0x07u;
  else return 0;
  if (i + length > name.size()) return 0;
  for (size_t k = 1; k < length; ++k) {
    const uint8_t next = uint8_t(name[i + k]);
    if ((next & 0xc0) != 0x80) return 0;
    code = (code << 6) | (next & 0x3fu);
  }
  constexpr char32_t smallest[5] = {0, 0, 0x80, 0x800, 0x10000};
  if (code < smallest[length] || code > 0x10ffff || (code >= 0xd800 && code <= 0xdfff)) return 0;
  return length;
}

bool exists(const std::string& path) {
  struct stat info {};
  return ::lstat(path.c_str(), &info) == 0;
}
}  // namespace

std::string cp437_name_to_utf8(const std::string& typed) {
  std::string out;
  out.reserve(typed.size());
  for (const char c : typed) {
    if (uint8_t(c) < 0x80)
      out += c;
    else
      out += cp437_to_utf8(uint8_t(c));
  }
  return out;
}

std::string typed_name_path(const std::string& typed) {
  std::string utf8 = cp437_name_to_utf8(typed);
  if (utf8 != typed && !exists(utf8) && exists(typed)) return typed;
  return utf8;
}

std::string utf8_name_to_cp437(const std::string& name) {
  std::string out;
  out.reserve(name.size());
  for (size_t i = 0; i < name.size();) {
    char32_t code = 0;
    // ASCII, and a byte that starts no valid sequence, pass as they are.
    const size_t length = uint8_t(name[i]) < 0x80 ? 0 : utf8_sequence(name, i, code);
    if (length == 0) {
      out += name[i++];
      continue;
    }
    const int byte = unicode_to_cp437(code);
    out += byte >= 0x80 ? char(byte) : '?';
    i += length;
  }
  return out;
}
