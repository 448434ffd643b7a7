// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/visible_text.h"

#include <gtest/gtest.h>

namespace {

// What reaches the real terminal must hold no byte that the terminal would obey.
TEST(VisibleText, ControlBytesAndBrokenUtf8AreEscapedTextPasses) {
  const struct {
    const char* bytes;
    const char* shown;
  } cases[] = {
      {"plain text, blanks  and ~", "plain text, blanks  and ~"},
      {"\x1b]2;title\x07", "\\x1b]2;title\\x07"},
      {"\x1b[c", "\\x1b[c"},
      {"tab\there\nnext\r", "tab\\x09here\\x0anext\\x0d"},
      {"del\x7f", "del\\x7f"},
      {"\xc3\xa9t\xc3\xa9 \xe2\x82\xac \xf0\x9f\x98\x80", "\xc3\xa9t\xc3\xa9 \xe2\x82\xac \xf0\x9f\x98\x80"},
      {"\xc2\x9b" "c", "\\xc2\\x9bc"},             // C1 CSI
      {"\xc2\x85", "\\xc2\\x85"},                  // C1 NEL
      {"\xc2\xa0", "\xc2\xa0"},                    // no-break space: text
      {"\x9b" "c", "\\x9bc"},                      // a lone 8-bit CSI
      {"\xff\xfe", "\\xff\\xfe"},
      {"\xc3", "\\xc3"},                           // cut short at the end
      {"\xc3" "A", "\\xc3A"},
      {"\xe0\x80\x9b", "\\xe0\\x80\\x9b"},         // overlong form of a C1 control
      {"\xed\xa0\x80", "\\xed\\xa0\\x80"},         // a surrogate
  };
  for (const auto& c : cases) EXPECT_EQ(visible_text(c.bytes), c.shown) << testing::PrintToString(c.bytes);
}

// A report of several lines keeps its line breaks; within each line the same rules hold, C1
// controls and broken UTF-8 included.
TEST(VisibleText, LinesKeepTheirBreaksAndNothingElse) {
  EXPECT_EQ(visible_lines("socket 1: ok\nfile \x1b]2;t\x07.hex\n\xc2\x9b" "c\xff\n"),
            "socket 1: ok\nfile \\x1b]2;t\\x07.hex\n\\xc2\\x9bc\\xff\n");
  EXPECT_EQ(visible_lines(""), "");
  EXPECT_EQ(visible_lines("\n\r\n"), "\n\\x0d\n");
}

}  // namespace
