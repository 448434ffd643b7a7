// SPDX-License-Identifier: GPL-3.0-or-later
// The notes screen before the main menu: what a bad sockets.conf line looks like there, and that
// a key leads on to the menu.
#include "shell/start_notes.h"

#include <gtest/gtest.h>

#include "shell_run.h"

namespace {

// Checks the notes first as plain data and then on the screen. The first test hands
// start_note_rows the notes, a width and a row limit and compares the finished rows. The second
// runs the shell over scripted keys: the notes stand until a key is read, then the menu takes over
// the same screen.
TEST(StartNoteRows, SanitisedWrappedAndBounded) {
  struct Case {
    const char* name;
    std::vector<std::string> notes;
    int width;
    int rows;
    std::vector<std::string> expected;
  };
  // The width includes the two blanks of a continuation: at width 10 the 24-character path splits
  // into 10, 8 and 6 characters. The pointer to stderr uses up one of the allowed rows, so three
  // rows hold two of the four notes.
  const std::vector<Case> cases = {
      {"controls and bytes that are no UTF-8 as escapes, UTF-8 as the screen's code page 437",
       {std::string("line 2: unknown setting \"\x1b]0;x\x07\xff\xc3\xa9\"")},
       80,
       5,
       {"line 2: unknown setting \"\\x1b]0;x\\x07\\xff\x82\""}},
      {"wrapped at a blank, continuation indented",
       {"sockets.conf line 3: unknown fault"},
       20,
       5,
       {"sockets.conf line 3:", "  unknown fault"}},
      {"a word longer than the row is cut",
       {"/a/very/long/folder/name"},
       10,
       5,
       {"/a/very/lo", "  ng/folde", "  r/name"}},
      {"more rows than room: the last points to stderr",
       {"one", "two", "three", "four"},
       20,
       3,
       {"one", "two", ". . . (all of them are on stderr)"}},
  };
  for (const Case& c : cases) EXPECT_EQ(start_note_rows(c.notes, c.width, c.rows), c.expected) << c.name;
}

TEST(StartNotes, ShownBeforeTheMenuUntilAKey) {
  ShellRun r;
  r.settings.startNotes = {"/sim/sockets.conf line 1: unknown setting \"sokcet\" (use socket or floating); line ignored"};
  r.terminal
      .then([&](const TextScreen&) {
        EXPECT_EQ(r.row(1, 1, 33), "The simulated programmer reports:");
        // Up to "floating);" the note fills 76 of the 78 columns; with "line" it would need 81, so
        // that word opens the next row.
        EXPECT_EQ(r.row(3, 1, 78),
                  "/sim/sockets.conf line 1: unknown setting \"sokcet\" (use socket or floating);  ");
        EXPECT_EQ(r.row(4, 1, 17), "  line ignored   ");
        EXPECT_EQ(r.row(23, 1, 26), "Press any key to continue.");
        EXPECT_EQ(r.row(20, 0, 21), std::string(21, ' '));
      })
      .keys(" ")
      .then([&](const TextScreen&) {
        EXPECT_EQ(r.row(20, 0, 21), "SELECT WHICH NUMBER ?");
        EXPECT_EQ(r.row(23), std::string(80, ' '));
      })
      .keys("Q");
  EXPECT_EQ(r.run().status, 0);
}

}  // namespace
