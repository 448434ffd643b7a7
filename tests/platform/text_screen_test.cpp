// SPDX-License-Identifier: GPL-3.0-or-later
#include <gtest/gtest.h>

#include "platform/text_screen.h"

namespace {
TEST(Cp437, SamplesOfEveryRange) {
  const struct {
    uint8_t byte;
    char32_t unicode;
    const char* utf8;
  } cases[] = {
      {0x41, U'A', "A"},          {0x7e, U'~', "~"},          {0x01, U'\u263a', "☺"},
      {0x7f, U'\u2302', "⌂"},     {0x80, U'\u00c7', "Ç"},     {0x9e, U'\u20a7', "₧"},
      {0xb0, U'\u2591', "░"},     {0xb3, U'\u2502', "│"},     {0xc4, U'\u2500', "─"},
      {0xc9, U'\u2554', "╔"},     {0xda, U'\u250c', "┌"},     {0xbf, U'\u2510', "┐"},
      {0xc0, U'\u2514', "└"},     {0xd9, U'\u2518', "┘"},     {0xdb, U'\u2588', "█"},
      {0xe1, U'\u00df', "ß"},     {0xe6, U'\u00b5', "µ"},     {0xf8, U'\u00b0', "°"},
      {0xfe, U'\u25a0', "■"},     {0xff, U'\u00a0', "\u00a0"},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(cp437_to_unicode(c.byte), c.unicode) << int(c.byte);
    EXPECT_EQ(cp437_to_utf8(c.byte), c.utf8) << int(c.byte);
    // The pictures for 01h and 7Fh exist only in the direction of the screen. Turned back they
    // give -1, so such a character never becomes a control code.
    EXPECT_EQ(unicode_to_cp437(c.unicode), c.byte < 0x20 || c.byte == 0x7f ? -1 : c.byte) << int(c.byte);
  }
  EXPECT_EQ(unicode_to_cp437(U'\u20ac'), -1);
}

TEST(Cp437, EveryHighByteHasItsOwnCharacter) {
  for (int a = 0x80; a < 0x100; ++a) {
    // The limit A0h also keeps out the C1 controls 80h to 9Fh. The round trip proves that no two
    // bytes share a character, since one of them would come back as the other.
    EXPECT_GE(cp437_to_unicode(uint8_t(a)), 0xa0u) << a;
    EXPECT_EQ(unicode_to_cp437(cp437_to_unicode(uint8_t(a))), a);
  }
}

TEST(TextScreenRows, NulShowsBlankAndBytesStayRaw) {
  TextScreen s;
  s.at(3, 0).ch = 0x00;
  s.at(3, 1).ch = 0xc4;
  s.at(3, 2).ch = 'x';
  // The line character takes three bytes in UTF-8, so three cells make five bytes here, while
  // row_bytes keeps one byte for each cell.
  EXPECT_EQ(s.row_text(3).substr(0, 5), " ─x");
  // The length is given because the string begins with a NUL.
  EXPECT_EQ(s.row_bytes(3).substr(0, 3), std::string("\0\xc4x", 3));
  EXPECT_EQ(s.row_bytes(3).size(), 80u);
}

TEST(TextScreenRows, ScrollBlankAndCursorChangesAreCounted) {
  TextScreen s;
  s.at(1, 0).ch = 'b';
  s.at(24, 0).ch = 'z';
  s.at(24, 0).attr = 0x70;
  uint64_t g = s.generation();
  s.scroll_up();
  EXPECT_GT(s.generation(), g);
  EXPECT_EQ(s.at(0, 0).ch, 'b');
  EXPECT_EQ(s.at(23, 0).attr, 0x70);
  EXPECT_EQ(s.at(24, 0).ch, ' ');
  EXPECT_EQ(s.at(24, 0).attr, 0x07);
  g = s.generation();
  // The last cell is still on the screen and must not be counted.
  s.set_cursor(24, 79);
  EXPECT_EQ(s.off_screen_positions(), 0u);
  // Both coordinates are outside, yet this counts as one position; each is moved to its nearest
  // edge, 30 to 24 and -2 to 0.
  s.set_cursor(30, -2);
  EXPECT_GT(s.generation(), g);
  EXPECT_EQ(s.cursor_row(), 24);
  EXPECT_EQ(s.cursor_col(), 0);
  EXPECT_EQ(s.off_screen_positions(), 1u);
}
}  // namespace
