// SPDX-License-Identifier: GPL-3.0-or-later
#include <gtest/gtest.h>

#include <chrono>
#include <string>
#include <thread>

#include "support/scripted_terminal.h"
#include "console/console.h"

namespace {
// Writes to a Console over a scripted terminal and checks the resulting cells, cursor, beeps and
// redraws. The console has several output paths that treat control characters differently:
// put_text and put_char keep the column on LF, print and put_text_stdout return to column 0 on LF
// or expand TABs, and print_dollar expands TABs but leaves LF bare. Panels, cleared windows and
// status fields are checked cell by cell. Each test starts on a fresh screen and places the cursor
// itself where the position matters.
struct ConsoleOutput : ::testing::Test {
  ScriptedTerminal term;
  Console con{term};

  // This is the row as Unicode text, where a frame character takes several bytes. Cutting by
  // column is exact only on row_bytes, which has one byte per cell.
  std::string row(int r) const { return con.screen().row_text(r); }
  std::pair<int, int> cursor() const { return {con.screen().cursor_row(), con.screen().cursor_col()}; }
  // The row cut to its written part, for short comparisons.
  std::string lead(int r, size_t n) const { return con.screen().row_bytes(r).substr(0, n); }
};

TEST_F(ConsoleOutput, ControlCharactersOfDirectOutput) {
  con.set_cursor(3, 10);
  con.put_text("AB\aC");
  EXPECT_EQ(term.beeps(), 1);
  EXPECT_EQ(lead(3, 14), std::string(10, ' ') + "ABC ") << "BEL neither writes nor moves";
  EXPECT_EQ(cursor(), std::make_pair(3, 13));

  // BS moves without erasing: two of them go from column 13 to 11, x replaces B, and C stays. The
  // cursor ends at 12, which the LF check below relies on.
  con.put_text("\b\bx");
  EXPECT_EQ(lead(3, 14), std::string(10, ' ') + "AxC ");
  con.put_text("\n");
  EXPECT_EQ(cursor(), std::make_pair(4, 12)) << "LF keeps the column";
  con.put_text("\r");
  EXPECT_EQ(cursor(), std::make_pair(4, 0));
  con.put_char(8);
  EXPECT_EQ(cursor(), std::make_pair(4, 0)) << "BS stops at column 0";
}

TEST_F(ConsoleOutput, WrapsAfterColumn79AndScrollsOffRow24) {
  con.set_cursor(0, 0);
  con.put_text("top");
  con.set_cursor(23, 78);
  con.put_text("xy");
  EXPECT_EQ(cursor(), std::make_pair(24, 0));
  con.put_text("last");
  // Filling the last cell scrolls the screen by one row, so xy moves from row 23 to 22, and last
  // and z from row 24 to 23.
  con.set_cursor(24, 79);
  con.put_char('z');
  EXPECT_EQ(cursor(), std::make_pair(24, 0)) << "the cell at 24,79 scrolls at once";
  EXPECT_EQ(lead(22, 2), "  ");
  EXPECT_EQ(con.screen().row_bytes(22).substr(78), "xy");
  EXPECT_EQ(lead(23, 4), "last");
  EXPECT_EQ(con.screen().row_bytes(23).back(), 'z');
  EXPECT_EQ(row(24), std::string(80, ' '));
  EXPECT_NE(lead(0, 3), "top") << "row 0 has scrolled away";

  // LF on the bottom row scrolls as well: the cursor stays put while last moves up from row 23 to
  // 22.
  con.set_cursor(24, 5);
  con.put_char('\n');
  EXPECT_EQ(cursor(), std::make_pair(24, 5));
  EXPECT_EQ(lead(22, 4), "last");
}

TEST_F(ConsoleOutput, FormattedOutputEndsLinesWithCrLfAndExpandsTabs) {
  con.set_cursor(10, 0);
  con.print("  P. PROGRAM       A. AUTO\n");
  // The text before the TAB ends at column 12, the TAB goes to 16, and three blanks lead to 19,
  // the same column as A. AUTO above.
  con.print("  C. COMPARE\t   D. DISPLAY & EDIT\n");
  EXPECT_EQ(con.screen().row_bytes(10).find("A. AUTO"), con.screen().row_bytes(11).find("D. DISPLAY"));
  EXPECT_EQ(con.screen().row_bytes(11).find('D'), 19u);
  EXPECT_EQ(cursor(), std::make_pair(12, 0));

  con.set_cursor(13, 3);
  // From column 3 the first TAB reaches 8, where x goes; from 9 the next two reach 16 and 24.
  con.put_text_stdout("\tx\t\ty");
  EXPECT_EQ(con.screen().row_bytes(13).find('x'), 8u);
  EXPECT_EQ(con.screen().row_bytes(13).find('y'), 24u);
  con.set_cursor(14, 8);
  con.put_text_stdout("\t!");
  EXPECT_EQ(con.screen().row_bytes(14).find('!'), 16u) << "a TAB on a stop moves a whole stop";

  con.set_cursor(15, 4);
  con.put_text("a\nb");
  EXPECT_EQ(con.screen().row_bytes(16).find('b'), 5u) << "put_text does not return to column 0";
  con.print("%d-%s|%c", 42, "ok", 'z');
  EXPECT_EQ(con.screen().row_bytes(16).substr(6, 6), "42-ok|");
}

TEST_F(ConsoleOutput, LongFormattedTextIsWrittenWhole) {
  const std::string longText(300, 'q');
  con.set_cursor(0, 0);
  con.print("%s!", longText.c_str());
  // 300 characters fill three rows of 80 and 60 cells of the fourth, so the mark after them stands
  // at row 3, column 60.
  EXPECT_EQ(con.screen().at(3, 59).ch, 'q');
  EXPECT_EQ(con.screen().at(3, 60).ch, '!');
}

TEST_F(ConsoleOutput, PrintDollarStopsAtDollarAndKeepsBareLineFeeds) {
  con.set_cursor(2, 6);
  // The LF leaves the cursor at column 8, so cd starts there. The blank after it shows that ef,
  // behind the dollar, is not written.
  con.print_dollar("ab\ncd$ef");
  EXPECT_EQ(lead(2, 8), "      ab");
  EXPECT_EQ(con.screen().row_bytes(3).substr(8, 3), "cd ");
  con.print_dollar("\n\r\tT$");
  EXPECT_EQ(con.screen().at(4, 8).ch, 'T');
}

TEST_F(ConsoleOutput, ClearWindowBlanksWithNormalAttributeAndKeepsCursor) {
  con.set_cursor(5, 0);
  con.put_text("0123456789");
  // The attribute is set by hand so that the test can see the clearing reset it, not only the
  // character.
  con.screen().at(5, 4).attr = 0x70;
  con.set_cursor(9, 9);
  // Both corners are inclusive: columns 2 to 4 of row 5 go blank.
  con.clear_window(5, 2, 5, 4);
  EXPECT_EQ(lead(5, 10), "01   56789");
  EXPECT_EQ(con.screen().at(5, 4).attr, 0x07);
  EXPECT_EQ(cursor(), std::make_pair(9, 9));
}

TEST_F(ConsoleOutput, FrameCornersLinesAndTitle) {
  con.set_cursor(10, 50);
  con.put_char('i');
  con.open_panel("TITLE");
  const TextScreen& s = con.screen();
  EXPECT_EQ(s.at(4, 40).ch, 0xda);
  EXPECT_EQ(s.at(4, 79).ch, 0xbf);
  EXPECT_EQ(s.at(23, 40).ch, 0xc0);
  EXPECT_EQ(s.at(23, 79).ch, 0xd9);
  for (int col = 41; col < 79; ++col) EXPECT_EQ(s.at(23, col).ch, 0xc4) << col;
  for (int r = 5; r < 23; ++r) {
    EXPECT_EQ(s.at(r, 40).ch, 0xb3) << r;
    EXPECT_EQ(s.at(r, 79).ch, 0xb3) << r;
    EXPECT_EQ(s.at(r, 39).ch, ' ') << r;
  }
  // The first 40 cells are blanks of one byte each, so this cut is still right. The title starts
  // at column 45, after the corner and four line cells; 29 more line cells and the corner fill the
  // 40 columns.
  EXPECT_EQ(s.row_text(4).substr(40), "┌────TITLE" + [] {
    std::string line;
    for (int i = 0; i < 29; ++i) line += "─";
    return line + "┐";
  }());
  EXPECT_EQ(s.at(10, 50).ch, 'i') << "the inside is not touched";
  EXPECT_EQ(s.at(24, 40).ch, ' ');

  con.open_short_panel("S");
  EXPECT_EQ(s.at(17, 40).ch, 0xc0);
  EXPECT_EQ(s.at(17, 79).ch, 0xd9);
}

TEST_F(ConsoleOutput, StatusFieldOverwritesTwelveColumns) {
  con.set_cursor(0, 68);
  con.put_text("8 sockets ab");
  con.set_cursor(0, 60);
  con.put_text("GANG :");
  // The new text has 8 characters and must be padded to 12, or the end of the old text would
  // remain.
  con.show_status_field(0, 68, "1 socket");
  EXPECT_EQ(con.screen().row_bytes(0).substr(60), "GANG :  1 socket    ");
}

TEST_F(ConsoleOutput, KeyWaitsPresentTheScreenAndDelaysCostNoWallTime) {
  const int before = term.presents();
  con.put_text("x");
  term.key('k');
  EXPECT_EQ(con.get_key(), 'k');
  EXPECT_GT(term.presents(), before);
  con.beep_twice();
  EXPECT_EQ(term.beeps(), 2);
  EXPECT_EQ(term.paused_ms(), 62);
}

// A pass writes a few characters now and then, with long waits on the card in between: each such
// text must reach the terminal, not only every few hundred characters.
TEST_F(ConsoleOutput, AShortTextAfterAQuietSpellIsDrawnAtOnce) {
  con.put_text("Programming .....");
  for (const unsigned long progress : {0x80ul, 0x100ul}) {
    // This is a real wait, as redrawing depends on elapsed time. After it, moving the cursor and
    // printing must together cause exactly one redraw.
    std::this_thread::sleep_for(std::chrono::milliseconds(40));
    const int before = term.presents();
    con.set_cursor(22, 72);
    con.print("%lX", progress);
    EXPECT_EQ(term.presents(), before + 1);
  }
}
}  // namespace
