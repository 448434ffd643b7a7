// SPDX-License-Identifier: GPL-3.0-or-later
#include <gtest/gtest.h>

#include <string>

#include "support/temp_dir.h"
#include "support/tmux_session.h"

namespace {
// The count constructor keeps the NUL bytes, where a literal of NULs would end at the first one.
// Added to two digits it gives the 16 bytes expected of SETUP.DAT, so the comparisons check the
// file's length as well.
const std::string zeros14(14, '\0');

// Takes a string because a box-drawing character is three bytes in UTF-8, which std::string(n, c)
// cannot repeat. A count of zero or less gives an empty string.
std::string repeat(const std::string& piece, int n) {
  std::string out;
  for (int i = 0; i < n; ++i) out += piece;
  return out;
}

TEST(SetupInATerminal, JumperAndSpeedAreWrittenOnEscape) {
  TempDir dir;
  TmuxSession s(SETUP_BINARY, dir.path());
  ASSERT_TRUE(s.started());
  ASSERT_TRUE(s.wait_for("WHICH ONE ?")) << s.screen_text();
  EXPECT_EQ(s.size(), "80x25");

  const auto lines = s.capture();
  const std::string indent(16, ' ');
  EXPECT_EQ(lines[5], indent + "┌" + repeat("─", 45) + "┐");
  // Both borders and the 45 columns between them must add up: 8 blanks, 14 letters of title and 23
  // blanks here.
  EXPECT_EQ(lines[6], indent + "│        SETUP PROGRAMM" + std::string(23, ' ') + "│");
  EXPECT_EQ(lines[9], indent + "│┌" + repeat("─", 42) + "┐ │");
  EXPECT_EQ(lines[10], indent + "││ CURRENT I/O ADDRESS IS   : 200H  PIN 1   │ │");
  EXPECT_EQ(lines[11], indent + "││ PC  TYPE  &  SPEED  IS   : XT/4.77M      │ │");
  EXPECT_EQ(lines[12], indent + "│└" + repeat("─", 42) + "┘ │");
  EXPECT_EQ(lines[13], indent + "│        (A) CHANGE I/O ADDRESS." + std::string(14, ' ') + "│");
  EXPECT_EQ(lines[21], indent + "└" + repeat("─", 45) + "┘");
  // Row first, then column, both from 0: 47 could not be a row of a 25-row terminal.
  EXPECT_EQ(s.cursor(), std::make_pair(16, 47));

  s.send_keys("A");
  ASSERT_TRUE(s.wait_for("JUMPER IN WHICH POSITION (1-8) :")) << s.screen_text();
  EXPECT_EQ(s.cursor(), std::make_pair(17, 57));
  s.send_keys("5");
  // Each jumper position adds 20H to 200H, so position 5 gives 200H + 4 * 20H = 280H.
  ASSERT_TRUE(s.wait_for("280H  PIN 5")) << s.screen_text();
  s.send_keys("F");
  ASSERT_TRUE(s.wait_for("CHANGE OSC.FREQ")) << s.screen_text();
  s.send_keys("3");
  ASSERT_TRUE(s.wait_for("XT/8 M")) << s.screen_text();
  ASSERT_TRUE(s.wait_for("WHICH ONE ?")) << s.screen_text();
  s.send_key("Escape");
  ASSERT_TRUE(s.wait_exit()) << s.screen_text();
  EXPECT_EQ(s.exit_status(), 0);
  // The jumper digit comes first, then the speed digit.
  EXPECT_EQ(dir.read("SETUP.DAT"), "53" + zeros14);
}

// "The screen is not cleared": the values just written stay in the terminal, and the shell goes
// on below them. The program runs in a shell that writes a text when it has ended (without a
// line feed, which would scroll the terminal's last row up).
TEST(SetupInATerminal, TheLastScreenStaysAfterEscape) {
  TempDir dir;
  // The shell takes the argument after the script as $0, here the program to run. The closing read
  // keeps the shell, and with it the pane, alive for the capture.
  TmuxSession s("/bin/sh", dir.path(), {},
                {"-c", "trap : INT; \"$0\"; printf \"shell after setup $?\"; read x", SETUP_BINARY});
  ASSERT_TRUE(s.wait_for("WHICH ONE ?")) << s.screen_text();
  s.send_keys("A7");
  ASSERT_TRUE(s.wait_for("2C0H  PIN 7")) << s.screen_text();
  s.send_key("Escape");
  ASSERT_TRUE(s.wait_for("shell after setup 0")) << s.screen_text();
  const auto lines = s.capture();
  const std::string indent(16, ' ');
  EXPECT_EQ(lines[5], indent + "┌" + repeat("─", 45) + "┐") << s.screen_text();
  EXPECT_EQ(lines[10], indent + "││ CURRENT I/O ADDRESS IS   : 2C0H  PIN 7   │ │");
  EXPECT_EQ(lines[11], indent + "││ PC  TYPE  &  SPEED  IS   : XT/4.77M      │ │");
  EXPECT_EQ(lines[21], indent + "└" + repeat("─", 45) + "┘");
  EXPECT_EQ(lines[24], "shell after setup 0");
  // The speed was not touched, so its digit is the starting 1, shown as XT/4.77M.
  EXPECT_EQ(dir.read("SETUP.DAT"), "71" + zeros14);
}

TEST(SetupInATerminal, CtrlCEndsWithoutWriting) {
  TempDir dir;
  // Two digits without the padding, under the lower-case name. 220H on the screen shows that the
  // file was read, as the start without one shows 200H.
  dir.write("setup.dat", "25");
  TmuxSession s(SETUP_BINARY, dir.path());
  ASSERT_TRUE(s.wait_for("220H  PIN 2")) << s.screen_text();
  s.send_keys("a");
  ASSERT_TRUE(s.wait_for("JUMPER IN WHICH POSITION")) << s.screen_text();
  s.send_key("C-c");
  ASSERT_TRUE(s.wait_exit()) << s.screen_text();
  // 128 + 2, the shell's convention for an end by SIGINT.
  EXPECT_EQ(s.exit_status(), 130);
  EXPECT_EQ(dir.read("setup.dat"), "25");
  // An abandoned change must neither alter the old file nor leave a new one under the upper-case
  // name.
  EXPECT_FALSE(dir.exists("SETUP.DAT"));
}

TEST(SetupInATerminal, SmallTerminalGetsAMessageUntilItGrows) {
  TempDir dir;
  TmuxSession s(SETUP_BINARY, dir.path());
  ASSERT_TRUE(s.wait_for("WHICH ONE ?")) << s.screen_text();
  s.tmux({"resize-window", "-t", "main", "-x", "60", "-y", "20"});
  ASSERT_TRUE(s.wait_for("setup needs a terminal of at least 80x25; this one is 60x20")) << s.screen_text();
  s.tmux({"resize-window", "-t", "main", "-x", "80", "-y", "25"});
  ASSERT_TRUE(s.wait_for("CURRENT I/O ADDRESS IS")) << s.screen_text();
  EXPECT_EQ(s.screen_text().find("needs a terminal"), std::string::npos);
  EXPECT_EQ(s.cursor(), std::make_pair(16, 47));
  s.send_key("Escape");
  ASSERT_TRUE(s.wait_exit());
  // Escape with no choice made still writes the file: position 1 and speed 1, the starting values.
  EXPECT_EQ(dir.read("SETUP.DAT"), "11" + zeros14);
}
}  // namespace
