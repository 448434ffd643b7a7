// SPDX-License-Identifier: GPL-3.0-or-later
#include <gtest/gtest.h>

#include <cstdio>
#include <cstring>
#include <string>

#include "platform/abort.h"
#include "support/scripted_terminal.h"
#include "console/console.h"

namespace {
// Feeds scripted keys to a Console and checks what its key and line readers return, store, echo
// and beep. Keys are queued on the terminal before the read that consumes them; a script for
// input_line ends in Enter or Esc, one for dos_read_line in Enter. The terminal is declared ahead
// of the console built on it, and that order must stay. Cursor, screen and buffer carry over
// between reads within one test. The last part needs no console: it runs read_text_line over bytes
// put in a temporary file.
struct ConsoleInput : ::testing::Test {
  ScriptedTerminal term;
  Console con{term};
  char buffer[64] = {};

  void SetUp() override { con.set_cursor(7, 10); }
  // Twelve cells from the start column set in SetUp: the blanks after the text prove that erased
  // characters are gone from the screen too.
  std::string echoed() const { return con.screen().row_bytes(7).substr(10, 12); }
  int col() const { return con.screen().cursor_col(); }
};

TEST_F(ConsoleInput, MenuKeysSkipExtendedKeysWhole) {
  // The 27 here belongs to an extended key and must not pass for Esc; nothing queued before q may
  // be returned.
  term.extended(72).extended(27).key(0).key(13).keys("q");
  EXPECT_EQ(con.read_menu_key(), 'q');
  // No key follows the extended one, so the call must end in ProgramAbort rather than hand back
  // 59.
  term.extended(59);
  EXPECT_THROW(con.read_menu_key(), ProgramAbort);
}

TEST(ConsoleFold, OnlyLowerCaseLettersChange) {
  EXPECT_EQ(Console::fold_upper('a'), 'A');
  EXPECT_EQ(Console::fold_upper('z'), 'Z');
  // The backquote and the brace are the direct neighbours of a and z in ASCII, so a range check
  // that is off by one shows here.
  for (const int key : {int('A'), int('`'), int('{'), int('1'), 27, 0, 0xe1}) EXPECT_EQ(Console::fold_upper(key), key);
}

TEST_F(ConsoleInput, InputLineStoresAndEchoes) {
  term.keys("ab").extended(75).keys("c\r");
  EXPECT_EQ(con.input_line(buffer, 10), 3);
  EXPECT_STREQ(buffer, "abc");
  EXPECT_EQ(echoed(), "abc         ");
  EXPECT_EQ(col(), 13);
  EXPECT_EQ(term.beeps(), 0);
}

TEST_F(ConsoleInput, InputLineFullBufferBeepsButBackspaceStillWorks) {
  // Size 6 counts the terminator, so five characters fill the line. The 6 and key 9 beep, the
  // backspace removes the 5, and x takes its place.
  term.keys("12345").keys("6").key(9).key(8).keys("x\r");
  EXPECT_EQ(con.input_line(buffer, 6), 5);
  EXPECT_STREQ(buffer, "1234x");
  EXPECT_EQ(term.beeps(), 2) << "the sixth key and the control key at the full line";
  EXPECT_EQ(echoed(), "1234x       ");
}

TEST_F(ConsoleInput, InputLineBackspaceAtStartAndOtherControlsDoNothing) {
  // With room left, key 9 is silent, unlike at the full line above. The three backspaces after z
  // clear the line, so k is echoed at column 10 again.
  term.key(8).key(9).key(127).key(1).keys("\xe9z").key(8).key(8).key(8).keys("k\r");
  EXPECT_EQ(con.input_line(buffer, 6), 1);
  EXPECT_STREQ(buffer, "k");
  EXPECT_EQ(echoed(), "k           ");
  EXPECT_EQ(col(), 11);
  EXPECT_EQ(term.beeps(), 0);
}

TEST_F(ConsoleInput, InputLineEscapeDropsTheText) {
  term.keys("abc").esc();
  // Esc yields length 1 and the lone character 27, while a bare Enter yields 0 and an empty
  // string, so a caller can tell them apart.
  EXPECT_EQ(con.input_line(buffer, 10), 1);
  EXPECT_EQ(buffer[0], 27);
  EXPECT_EQ(buffer[1], 0);

  term.enter();
  EXPECT_EQ(con.input_line(buffer, 10), 0);
  EXPECT_EQ(buffer[0], 0);
}

TEST_F(ConsoleInput, DosReadLineEditsEchoesAndReturnsToColumnZero) {
  term.keys("d1").key(8).keys("20").extended(72).key(1).enter();
  EXPECT_EQ(con.dos_read_line(buffer, 39), 3);
  EXPECT_STREQ(buffer, "d20");
  EXPECT_EQ(echoed(), "d20         ");
  EXPECT_EQ(con.screen().cursor_row(), 7);
  EXPECT_EQ(col(), 0) << "Enter echoes a bare CR";
}

// The line starts at column 10: its tab stops are 16, 24, ... A line of TABs runs onto the next
// row, and backspaces take it back across the row start.
TEST_F(ConsoleInput, DosReadLineStoresTabAndEchoesItToTheNextTabStop) {
  term.keys("D\t100\t").key(8).keys("\t10F\r");
  EXPECT_EQ(con.dos_read_line(buffer, 39), 9);
  EXPECT_STREQ(buffer, "D\t100\t10F");
  EXPECT_EQ(con.screen().row_bytes(7).substr(10, 20), "D     100     10F   ");

  con.set_cursor(9, 0);
  // The TAB moves from column 2 to 8. One backspace undoes that whole jump, the next removes b,
  // and c lands in column 1.
  term.keys("ab\t").key(8).key(8).keys("c\r");
  EXPECT_EQ(con.dos_read_line(buffer, 39), 2);
  EXPECT_STREQ(buffer, "ac");
  EXPECT_EQ(con.screen().row_bytes(9).substr(0, 10), "ac        ");

  con.set_cursor(7, 10);
  // From column 10, eight TABs reach column 72, the ninth row 8 column 0 and the tenth column 8.
  // Ten backspaces must retrace this to row 7, column 10.
  term.keys(std::string(10, '\t'));
  for (int i = 0; i < 10; ++i) term.key(8);
  term.keys("x\r");
  EXPECT_EQ(con.dos_read_line(buffer, 39), 1);
  EXPECT_STREQ(buffer, "x");
  EXPECT_EQ(con.screen().row_bytes(7).substr(10), "x" + std::string(69, ' '));
  EXPECT_EQ(con.screen().row_bytes(8), std::string(80, ' '));
}

TEST_F(ConsoleInput, DosReadLineBeepsWhenFull) {
  // Here the limit 4 leaves out the terminator, unlike input_line's size. The e beeps, 127 removes
  // the d, and z fills the gap.
  term.keys("abcd").keys("e").key(127).keys("z\r");
  EXPECT_EQ(con.dos_read_line(buffer, 4), 4);
  EXPECT_STREQ(buffer, "abcz");
  EXPECT_EQ(term.beeps(), 1);
}

TEST_F(ConsoleInput, DosReadLineEscapeStartsAFreshLine) {
  term.keys("junk").esc().keys("q\r");
  EXPECT_EQ(con.dos_read_line(buffer, 39), 1);
  EXPECT_STREQ(buffer, "q");
  EXPECT_EQ(echoed(), "junk\\       ");
  EXPECT_EQ(con.screen().row_bytes(8).substr(0, 2), "q ");
}

TEST_F(ConsoleInput, KeyWaitingSeesOnlyTypedAheadKeys) {
  term.keys("x");
  EXPECT_FALSE(con.key_waiting()) << "a key meant for a later prompt is not in the buffer yet";
  EXPECT_EQ(con.get_key(), 'x');
  term.typeahead("\x1b");
  EXPECT_TRUE(con.key_waiting());
  EXPECT_EQ(con.get_key(), 27);
  EXPECT_FALSE(con.key_waiting());
}

// Bytes as they lie on disk, read back line by line.
std::vector<std::string> lines_of(const std::string& bytes, int calls) {
  FILE* f = std::tmpfile();
  std::fwrite(bytes.data(), 1, bytes.size(), f);
  std::rewind(f);
  std::vector<std::string> out;
  char line[256];
  // The number of calls is fixed instead of stopping at the end of the file, so a test can ask for
  // one line too many and see it come back empty.
  for (int i = 0; i < calls; ++i) {
    const int n = read_text_line(line, f);
    EXPECT_EQ(size_t(n), std::strlen(line));
    out.emplace_back(line, size_t(n));
  }
  std::fclose(f);
  return out;
}

TEST(ReadTextLine, DosTextModeLines) {
  using V = std::vector<std::string>;
  EXPECT_EQ(lines_of("Intel\r\n27256\r\n", 3), (V{"Intel", "27256", ""}));
  EXPECT_EQ(lines_of("a\nb", 3), (V{"a", "b", ""})) << "LF alone and no final line break";
  EXPECT_EQ(lines_of("", 1), (V{""}));
  EXPECT_EQ(lines_of("a\rb\r\r\nc", 2), (V{"a\rb\r", "c"})) << "a CR that is not before LF is kept";
  EXPECT_EQ(lines_of("x\r\n\x1ay\r\n", 3), (V{"x", "", ""})) << "Ctrl-Z ends the stream for good";
  EXPECT_EQ(lines_of("ab\x1a", 2), (V{"ab", ""}));
  // The 256-byte line holds 255 characters and the terminator; the remaining 45 of the 300 come
  // with the next call.
  EXPECT_EQ(lines_of(std::string(300, 'L') + "\nz", 3), (V{std::string(255, 'L'), std::string(45, 'L'), "z"}));
  EXPECT_EQ(lines_of(std::string(255, 'L') + "\nz", 3), (V{std::string(255, 'L'), "", "z"}))
      << "the line break after 255 characters reads as an empty next line";
}
}  // namespace
