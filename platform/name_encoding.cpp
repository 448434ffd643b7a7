// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/name_encoding.h"

#include <sys/stat.h>

#include <cstdint>

#include "platform/text_screen.h"
#include "platform/utf8.h"

namespace {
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
