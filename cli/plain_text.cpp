// SPDX-License-Identifier: GPL-3.0-or-later
#include "cli/plain_text.h"

#include <cstdio>

// Copies the text byte by byte: a tab becomes the four characters \x09, while bytes from 0x80 up
// pass unchanged, so UTF-8 text survives.
std::string plain_text(const std::string& text) {
  std::string out;
  out.reserve(text.size());
  for (const char ch : text) {
    const auto byte = static_cast<unsigned char>(ch);
    if ((byte < 0x20 && ch != '\n') || byte == 0x7f) {
      char escaped[8];
      std::snprintf(escaped, sizeof escaped, "\\x%02X", byte);
      out += escaped;
    } else {
      out += ch;
    }
  }
  return out;
}
