// SPDX-License-Identifier: GPL-3.0-or-later
#include "support/scripted_terminal.h"

#include <gtest/gtest.h>

#include "platform/abort.h"
#include "console/console.h"

namespace {
// Follows a checkpoint through real console reads: it runs inside the key read after the keys
// queued before it, when the program has already shown their effect.
TEST(ScriptedTerminal, CheckpointsSeeTheScreenAtTheirKeyRead) {
  ScriptedTerminal term;
  Console con(term);
  std::vector<std::string> seen;
  int cursorCol = -1;
  term.keys("a")
      .then([&](const TextScreen& s) {
        seen.push_back(s.row_text(0).substr(0, 3));
        cursorCol = s.cursor_col();
      })
      .keys("b")
      .then([&](const TextScreen& s) { seen.push_back(s.row_text(0).substr(0, 3)); });

  con.set_cursor(0, 0);
  // The first pass reads "a" and shows it; the second get_key runs the first checkpoint, which
  // sees "a" with the cursor in column 1, and then reads "b".
  for (int i = 0; i < 2; ++i) con.put_char(uint8_t(con.get_key()));
  EXPECT_EQ(seen, (std::vector<std::string>{"a  "})) << "the last checkpoint waits for another key read";
  EXPECT_EQ(cursorCol, 1);
  // This third read runs the last checkpoint, finds the queue empty and throws.
  EXPECT_THROW(con.get_key(), ProgramAbort);
  EXPECT_EQ(seen.size(), 2u);
  EXPECT_EQ(seen[1], "ab ");
  EXPECT_EQ(term.pending(), 0u);
}

TEST(ScriptedTerminal, DryQueueAndInterruptEndTheProgram) {
  ScriptedTerminal term;
  try {
    term.read_key();
    FAIL() << "a dry queue must not return a key";
  } catch (const ProgramAbort& abort) {
    EXPECT_EQ(abort.signal_number, 0);
  }
  term.keys("x").interrupt(15).keys("y");
  EXPECT_EQ(term.read_key(), 'x');
  try {
    term.read_key();
    FAIL();
  } catch (const ProgramAbort& abort) {
    EXPECT_EQ(abort.signal_number, 15);
  }
  // The interrupt entry left the queue when it was thrown, so reading goes on with the key behind
  // it.
  EXPECT_EQ(term.read_key(), 'y');
}

TEST(ScriptedTerminal, PendingSignalWinsOverQueuedKeys) {
  ScriptedTerminal term;
  term.keys("k");
  request_abort(2);
  EXPECT_THROW(term.read_key(), ProgramAbort);
  clear_abort();
  // The abort was thrown before the queue was touched, so "k" is still there.
  EXPECT_EQ(term.read_key(), 'k');
}
}  // namespace
