// SPDX-License-Identifier: GPL-3.0-or-later
// An image through the whole program: LOAD it, AUTO it into a simulated 27256, quit; start again,
// READ the chip back and SAVE the buffer. The simulated chip keeps its contents between runs. The
// same with an Intel HEX image from srec_cat that lands in the upper half of the buffer, saved
// back as S-records.
#include <sys/stat.h>

#include <gtest/gtest.h>

#include <chrono>
#include <string>
#include <thread>

#include "support/run_command.h"
#include "support/temp_dir.h"
#include "support/tmux_session.h"

namespace {

constexpr auto passTimeout = std::chrono::seconds(60);

TmuxSession start_eprog(const TempDir& dir, const TempDir& simDir, TmuxSession::Env env = {}) {
  env.push_back({"EPROG_SIM_DIR", simDir.path()});
  return TmuxSession(EPROG_BINARY, dir.path(), env);
}

void choose_intel_27256(TmuxSession& t) {
  ASSERT_TRUE(t.wait_for("SELECT WHICH NUMBER ?")) << t.screen_text();
  t.send_keys("M");
  ASSERT_TRUE(t.wait_for("MANUFACTURER :")) << t.screen_text();
  t.send_keys("6");
  ASSERT_TRUE(t.wait_for("* MFG.: Intel")) << t.screen_text();
  t.send_keys(" ");
  ASSERT_TRUE(t.wait_for("TYPE :")) << t.screen_text();
  t.send_keys("G");
  ASSERT_TRUE(t.wait_for("* TYP.: 27256")) << t.screen_text();
  t.send_key("Escape");
}

void leave_panel_and_quit(TmuxSession& t) {
  t.send_key("Escape");
  ASSERT_TRUE(t.wait_for("SELECT WHICH NUMBER ?")) << t.screen_text();
  t.send_keys("Q");
  ASSERT_TRUE(t.wait_exit()) << t.screen_text();
  EXPECT_EQ(t.exit_status(), 0);
}

// The range prompts of the Ready prompt, keeping the chip range and setting the buffer start.
void set_buffer_start(TmuxSession& t, const std::string& start) {
  t.send_keys("C");
  ASSERT_TRUE(t.wait_for("CHIP  STARTING  ADR: ")) << t.screen_text();
  t.send_keys("\r\r" + start + "\r");
  ASSERT_TRUE(t.wait_for("BUFFER STARTING ADR: " + start)) << t.screen_text();
}

// LOAD from the main menu with the name and start typed, until the panel shows done; back at the
// main menu.
void load_file(TmuxSession& t, const std::string& typed, const std::string& done) {
  t.send_keys("2");
  ASSERT_TRUE(t.wait_for("Enter file name to be loaded :")) << t.screen_text();
  t.send_keys(typed);
  ASSERT_TRUE(t.wait_for(done)) << t.screen_text();
  t.send_keys(" ");
  t.send_key("Escape");
}

// A chip operation from the main menu until its panel shows done; a bufferStart other than empty
// is set in the range box first.
void run_pass(TmuxSession& t, const std::string& key, const std::string& bufferStart, const std::string& done) {
  t.send_keys(key);
  ASSERT_TRUE(t.wait_for("Ready (Yes/Even/Odd/C/<ESC>)?")) << t.screen_text();
  if (!bufferStart.empty()) set_buffer_start(t, bufferStart);
  t.send_keys("Y");
  ASSERT_TRUE(t.wait_for(done, passTimeout)) << t.screen_text();
}

// From a finished pass's panel: SAVE with the name and range typed, then quit.
void save_file_and_quit(TmuxSession& t, const std::string& typed) {
  t.send_key("Escape");
  ASSERT_TRUE(t.wait_for("SELECT WHICH NUMBER ?")) << t.screen_text();
  t.send_keys("3");
  ASSERT_TRUE(t.wait_for("Enter file name to be saved :")) << t.screen_text();
  t.send_keys(typed);
  ASSERT_TRUE(t.wait_for("Ok !")) << t.screen_text();
  t.send_keys(" ");
  leave_panel_and_quit(t);
}

TEST(BufferRoundTrip, LoadAutoQuitReadSaveGivesTheImageBack) {
  TempDir dir;
  TempDir simDir;
  std::string image(0x8000, '\0');
  for (size_t i = 0; i < image.size(); ++i) image[i] = char((i * 131 + (i >> 8)) & 0xff);
  dir.write("img.bin", image);
  {
    TmuxSession t = start_eprog(dir, simDir);
    choose_intel_27256(t);
    load_file(t, "img.bin\r0\r", "Ok !");
    run_pass(t, "A", "", " NO.1 -- OK");
    leave_panel_and_quit(t);
  }
  {
    TmuxSession t = start_eprog(dir, simDir);
    ASSERT_TRUE(t.wait_for("* TYP.: 27256")) << t.screen_text();
    run_pass(t, "R", "", " Ok !");
    save_file_and_quit(t, "out.bin\r0\r8000\r");
  }
  EXPECT_EQ(dir.read("out.bin"), image);
}

TEST(BufferRoundTrip, HexImageAt8000ProgrammedFromThereReadBackAndSavedAsSRecords) {
  TempDir dir;
  TempDir simDir;
  std::string image(0x8000, '\0');
  for (size_t i = 0; i < image.size(); ++i) image[i] = char((i * 97 + (i >> 7)) & 0xff);
  dir.write("image.bin", image);
  std::string output;
  ASSERT_EQ(run_command("cd " + dir.path() + " && srec_cat image.bin -binary -offset 0x8000 -o image.hex -intel", output), 0)
      << output;
  {
    TmuxSession t = start_eprog(dir, simDir);
    choose_intel_27256(t);
    load_file(t, "image.hex\r0\r", "Loaded 08000-0FFFF");
    run_pass(t, "P", "8000", " NO.1 -- OK");
    leave_panel_and_quit(t);
  }
  {
    // A fresh buffer, all FFh: only the chip holds the image now.
    TmuxSession t = start_eprog(dir, simDir);
    ASSERT_TRUE(t.wait_for("* TYP.: 27256")) << t.screen_text();
    run_pass(t, "R", "8000", " Ok !");
    save_file_and_quit(t, "image.s19\r8000\rFFFF\r");
  }
  EXPECT_EQ(run_command("cd " + dir.path() + " && srec_cmp image.s19 image.hex -intel", output), 0) << output;
  EXPECT_EQ(output, "");
}

// The buffer tool changes the live buffer; the next range box sums it afresh. An erased 27256
// sums to 8000h; one byte patched from FFh to 01h takes FEh off.
TEST(BufferToolHandOff, TheNextRangeBoxShowsThePatchedChecksum) {
  TempDir dir;
  TempDir simDir;
  dir.write("patch", "#!/bin/sh\nprintf '\\001' | dd of=\"$1\" bs=1 seek=5 conv=notrunc 2>/dev/null\ntouch ran\n");
  chmod(dir.file("patch").c_str(), 0755);
  TmuxSession t = start_eprog(dir, simDir, {{"EPROG_DEBUGGER", dir.file("patch")}});
  choose_intel_27256(t);
  t.send_keys("B");
  ASSERT_TRUE(t.wait_for("BUFFER   CHECK  SUM: 8000")) << t.screen_text();
  t.send_key("Escape");
  ASSERT_TRUE(t.wait_for("SELECT WHICH NUMBER ?")) << t.screen_text();
  t.send_keys("4");
  // The main screen again, drawn afresh once the tool has run.
  const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(10);
  for (std::string screen = t.screen_text(); !dir.exists("ran") || screen.find("MAIN MENU :") == std::string::npos ||
                                             screen.find("64K memory buffer") != std::string::npos;
       screen = t.screen_text()) {
    ASSERT_LT(std::chrono::steady_clock::now(), deadline) << screen;
    std::this_thread::sleep_for(std::chrono::milliseconds(30));
  }
  t.send_keys("B");
  ASSERT_TRUE(t.wait_for("BUFFER   CHECK  SUM: 7F02")) << t.screen_text();
  leave_panel_and_quit(t);
}

}  // namespace
