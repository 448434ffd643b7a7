// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/screen_text.h"

#include <gtest/gtest.h>

#include <string>

namespace {
void put(TextScreen& s, int row, int col, const std::string& bytes) {
  for (size_t i = 0; i < bytes.size(); ++i) s.at(row, col + int(i)).ch = uint8_t(bytes[i]);
}

// A frame of single and double lines, an accented letter, a control glyph and trailing blanks.
TextScreen sample() {
  TextScreen s;
  put(s, 0, 0, "ZEL");
  put(s, 2, 4, "\xda\xc4\xbf \xc9\xcd\xbb");
  put(s, 3, 4, "\xb3" "a\xb3 \xba\x82\xba");
  put(s, 4, 4, "\xc0\xc4\xd9 \xc8\xcd\xbc \x01");
  put(s, 23, 0, "last row but one");
  return s;
}

TEST(ScreenText, UnicodeOrAsciiRowsWithTheShellsLineBelowRow23) {
  const std::string rows5to22(18, '\n');
  EXPECT_EQ(screen_as_text(sample(), true),
            "ZEL\n\n    ┌─┐ ╔═╗\n    │a│ ║é║\n    └─┘ ╚═╝ ☺\n" + rows5to22 + "last row but one\n");
  EXPECT_EQ(screen_as_text(sample(), false),
            "ZEL\n\n    +-+ +-+\n    |a| |?|\n    +-+ +-+ ?\n" + rows5to22 + "last row but one\n");

  // Something on row 24 is kept too: the shell's line then comes below it.
  TextScreen full = sample();
  put(full, 24, 79, "x");
  const std::string text = screen_as_text(full, false);
  EXPECT_EQ(text.substr(text.size() - 98), "last row but one\n" + std::string(79, ' ') + "x\n");

  EXPECT_EQ(screen_as_text(TextScreen{}, true), std::string(24, '\n'));
}
}  // namespace
