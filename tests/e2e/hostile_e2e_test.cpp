// SPDX-License-Identifier: GPL-3.0-or-later
// eprog and setup in tmux against a hostile or unlucky environment: a simulation folder that
// cannot be written, a terminal that sends sequences the program does not know, no terminal on
// standard input at all.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "eprog_session.h"

namespace {

TEST(Hostile, UnwritableSimulationFolderIsShownAndAFailedSaveEndsWithAnError) {
  {
    EprogTerminal t;
    t.dir.write("plain", "a file where the folder should be");
    ASSERT_TRUE(t.start({{"EPROG_SIM_DIR", t.dir.file("plain/sim")}}, "Press any key to continue.")) << t.screen();
    EXPECT_NE(t.screen_words().find("cannot be written"), std::string::npos) << t.screen();
    EXPECT_NE(t.screen_words().find("kept for this run only"), std::string::npos) << t.screen();
    ASSERT_TRUE(t.type(" ", "SELECT WHICH NUMBER ?")) << t.screen();
    ASSERT_TRUE(t.quit()) << t.screen();
  }
  // Writable at start, gone when the programmed chips are saved: the user hears of it.
  EprogTerminal t;
  t.dir.write("epp.dat", intel27256);
  t.dir.write("img.bin", test_image_bytes(0x8000));
  // Standard error to a file: what is printed after the screen ends would scroll out of the pane.
  ASSERT_TRUE(t.start({}, mainPrompt, "/bin/sh", {"-c", std::string("exec ") + EPROG_BINARY + " 2>stderr.txt"}))
      << t.screen();
  const std::string sim = t.simDir.path();
  std::filesystem::rename(sim, sim + "-away");
  std::ofstream(sim) << "in the way";
  ASSERT_TRUE(t.type("2img.bin\r0\r", "Ok !")) << t.screen();
  t.tmux().send_keys(" ");
  ASSERT_TRUE(escape_to_main_menu(t)) << t.screen();
  ASSERT_TRUE(t.type("P", "Ready (Yes/Even/Odd/C/<ESC>)?")) << t.screen();
  ASSERT_TRUE(t.type("Y", " NO.1 -- OK")) << t.screen();
  ASSERT_TRUE(escape_to_main_menu(t)) << t.screen();
  t.tmux().send_keys("Q");
  ASSERT_TRUE(t.tmux().wait_exit(screenWait)) << t.screen();
  EXPECT_EQ(t.tmux().exit_status(), 1);
  EXPECT_EQ(t.dir.read("stderr.txt").rfind("eprog: cannot save socket 1: " + sim + "/socket1-04-27256.bin", 0), 0u)
      << t.dir.read("stderr.txt");
  std::filesystem::remove(sim);
  std::filesystem::rename(sim + "-away", sim);
}

// Bad lines of sockets.conf are named on standard error, which is the terminal: a line that would
// set the window title or make the terminal answer (the answer "ESC [ ? 1 ; 2 c" once opened DIR)
// shows as visible escapes and does neither.
TEST(Hostile, EscapeSequencesFromAFileReachTheTerminalVisibleOnly) {
  EprogTerminal t;
  t.dir.write("epp.dat", intel27256);
  t.simDir.write("sockets.conf", "\x1b]2;pwned\x07\n\x1b[c\n");
  ASSERT_TRUE(t.start({}, "Press any key to continue.")) << t.screen();
  std::string title;
  t.tmux().tmux({"display-message", "-p", "-t", "main", "#{pane_title}"}, &title);
  EXPECT_EQ(title.find("pwned"), std::string::npos) << title;
  // The notes screen shows the same escapes; no answer of the terminal came in as a key to pass it.
  EXPECT_NE(t.screen_words().find("unknown setting \"\\x1b[c\""), std::string::npos) << t.screen();
  ASSERT_TRUE(t.type(" ", "SELECT WHICH NUMBER ?")) << t.screen();
  ASSERT_TRUE(at_main_menu(t)) << t.screen();
  ASSERT_TRUE(t.type("M", "MANUFACTURER :")) << t.screen();
  ASSERT_TRUE(escape_to_main_menu(t)) << t.screen();
  ASSERT_TRUE(t.quit()) << t.screen();
  // The messages wrap at the 80th column.
  std::string shown;
  for (const std::string& row : t.tmux().capture()) shown += row;
  EXPECT_NE(shown.find("unknown setting \"\\x1b]2;pwned\\x07\""), std::string::npos) << t.screen();
  EXPECT_NE(shown.find("unknown setting \"\\x1b[c\""), std::string::npos) << t.screen();
}

// Paste marks, mouse reports, terminal answers and unknown keys at the main menu open nothing: a
// key after them still reaches the menu itself. Typed bytes that are no UTF-8 drop alone.
TEST(Hostile, SequencesFromTheTerminalAreNoMenuKeys) {
  EprogTerminal t;
  t.dir.write("epp.dat", intel27256);
  ASSERT_TRUE(t.start()) << t.screen();
  t.tmux().send_bytes("\x1b[200~\x1b[201~\x1b[<0;10;20M\x1b[<0;10;20m\x1b[99x\x1b[?62;22c\x1bOx\xff\xc3");
  ASSERT_TRUE(t.type("M", "MANUFACTURER :")) << t.screen();
  ASSERT_TRUE(escape_to_main_menu(t)) << t.screen();
  ASSERT_TRUE(t.quit()) << t.screen();
}

// With no terminal to read keys from, both programs refuse at once instead of spinning.
TEST(Hostile, StandardInputThatIsNoTerminalIsRefusedAtOnce) {
  const struct {
    const char* binary;
    const char* program;
  } programs[] = {{EPROG_BINARY, "eprog"}, {SETUP_BINARY, "setup"}};
  for (const auto& p : programs) {
    SCOPED_TRACE(p.program);
    EprogTerminal t;
    ASSERT_TRUE(t.start({}, "", "/bin/sh", {"-c", std::string("exec ") + p.binary + " </dev/null 2>stderr.txt"}));
    ASSERT_TRUE(t.tmux().wait_exit(std::chrono::seconds(5))) << t.screen();
    EXPECT_EQ(t.tmux().exit_status(), 2);
    EXPECT_EQ(t.dir.read("stderr.txt"),
              std::string(p.program) + ": standard input is not a terminal; run " + p.program + " from a terminal\n");
    EXPECT_FALSE(t.dir.exists("epp.dat"));
    EXPECT_FALSE(t.dir.exists("SETUP.DAT"));
  }
}

}  // namespace
