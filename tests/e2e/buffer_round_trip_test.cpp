// SPDX-License-Identifier: GPL-3.0-or-later
// An image through the whole program: LOAD it, AUTO it into a simulated 27256, quit; start again,
// READ the chip back and SAVE the buffer. The simulated chip keeps its contents between runs.
#include <sys/stat.h>

#include <gtest/gtest.h>

#include <chrono>
#include <string>
#include <thread>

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

TEST(BufferRoundTrip, LoadAutoQuitReadSaveGivesTheImageBack) {
  TempDir dir;
  TempDir simDir;
  std::string image(0x8000, '\0');
  for (size_t i = 0; i < image.size(); ++i) image[i] = char((i * 131 + (i >> 8)) & 0xff);
  dir.write("img.bin", image);
  {
    TmuxSession t = start_eprog(dir, simDir);
    choose_intel_27256(t);
    t.send_keys("2");
    ASSERT_TRUE(t.wait_for("Enter file name to be loaded :")) << t.screen_text();
    t.send_keys("img.bin\r0\r");
    ASSERT_TRUE(t.wait_for("Ok !")) << t.screen_text();
    t.send_keys(" ");
    t.send_key("Escape");
    t.send_keys("A");
    ASSERT_TRUE(t.wait_for("Ready (Yes/Even/Odd/C/<ESC>)?")) << t.screen_text();
    t.send_keys("Y");
    ASSERT_TRUE(t.wait_for(" NO.1 -- OK", passTimeout)) << t.screen_text();
    leave_panel_and_quit(t);
  }
  {
    TmuxSession t = start_eprog(dir, simDir);
    ASSERT_TRUE(t.wait_for("* TYP.: 27256")) << t.screen_text();
    t.send_keys("R");
    ASSERT_TRUE(t.wait_for("Ready (Yes/Even/Odd/C/<ESC>)?")) << t.screen_text();
    t.send_keys("Y");
    ASSERT_TRUE(t.wait_for(" Ok !", passTimeout)) << t.screen_text();
    t.send_key("Escape");
    ASSERT_TRUE(t.wait_for("SELECT WHICH NUMBER ?")) << t.screen_text();
    t.send_keys("3");
    ASSERT_TRUE(t.wait_for("Enter file name to be saved :")) << t.screen_text();
    t.send_keys("out.bin\r0\r8000\r");
    ASSERT_TRUE(t.wait_for("Ok !")) << t.screen_text();
    t.send_keys(" ");
    leave_panel_and_quit(t);
  }
  EXPECT_EQ(dir.read("out.bin"), image);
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
