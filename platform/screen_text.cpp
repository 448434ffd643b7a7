// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/screen_text.h"

namespace {
// The box drawing block U+2500-U+257F: the plain lines of both weights, and every corner and
// junction as a cross.
char ascii_of(char32_t glyph) {
  if (glyph < 0x80) return char(glyph);
  switch (glyph) {
    case 0x2500:
    case 0x2550: return '-';
    case 0x2502:
    case 0x2551: return '|';
    default: return glyph >= 0x2500 && glyph <= 0x257f ? '+' : '?';
  }
}

std::string row_as_text(const TextScreen& screen, int row, bool utf8) {
  std::string text;
  if (utf8) {
    text = screen.row_text(row);
  } else {
    for (int col = 0; col < TextScreen::cols; ++col) text.push_back(ascii_of(cp437_to_unicode(screen.at(row, col).ch)));
  }
  text.erase(text.find_last_not_of(' ') + 1);
  return text;
}
}  // namespace

std::string screen_as_text(const TextScreen& screen, bool utf8) {
  std::string out;
  for (int row = 0; row < TextScreen::rows; ++row) {
    const std::string text = row_as_text(screen, row, utf8);
    if (row == TextScreen::rows - 1 && text.empty()) break;
    out += text + "\n";
  }
  return out;
}
