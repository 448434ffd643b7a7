// SPDX-License-Identifier: GPL-3.0-or-later
// eprog and the terminal around it: signals in the middle of a programming pass (the port trace
// shows the card switched off, the terminal modes come back as they were), a resize while a pass
// runs, a terminal too small at start, and the real card's backend giving up root.
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <cerrno>
#include <csignal>
#include <cstring>
#include <fstream>
#include <sstream>

#include "eprog_session.h"
#include "trace_values.h"

namespace {

// 27C010 (Intel 27010, quick-pulse) in one socket; the run chooses eight, so that a written
// "epp.dat" would show.
const std::string intel27010 =
    selection_file("Intel", "27010", "271000", "12.75V", 1, "quick-pulse", "6.25V", "128K");


// The program runs in a shell that notes the terminal modes before and after it.
const std::vector<std::string> sttyAround = {
    "-c", "trap : INT; stty -a > stty-before.txt; \"$0\"; s=$?; stty -a > stty-after.txt; exit $s", EPROG_BINARY};

TEST(Signals, MidPassTheCardEndsSwitchedOffAndTheTerminalIsRestored) {
  for (const int sig : {SIGINT, SIGTERM, SIGHUP}) {
    SCOPED_TRACE(sig);
    EprogTerminal t;
    t.dir.write("epp.dat", intel27010);
    t.dir.write("img.bin", test_image_bytes(0x1000));
    ASSERT_TRUE(t.start({{"EPROG_SIM_SPEED", "1"}, {"EPROG_TRACE", "trace.vcd"}}, "SELECT WHICH NUMBER ?", "/bin/sh",
                        sttyAround))
        << t.screen();
    ASSERT_TRUE(t.type("58", "* ZIP.: 8 sockets")) << t.screen();
    t.tmux().send_key("Escape");
    ASSERT_TRUE(t.type("2img.bin\r0\r", "Ok !")) << t.screen();
    t.tmux().send_keys(" ");
    t.tmux().send_key("Escape");
    ASSERT_TRUE(t.type("P", "Ready (Yes/Even/Odd/C/<ESC>)?")) << t.screen();
    ASSERT_TRUE(t.type("Y", "Programming .....")) << t.screen();
    // The progress field shows the pass well under way.
    ASSERT_TRUE(t.wait_rows([](const std::vector<std::string>& rows) { return rows[22].size() > 72; })) << t.screen();

    if (sig == SIGINT) {
      t.tmux().send_key("C-c");
    } else {
      const pid_t pid = t.program_pid();
      ASSERT_GT(pid, 0);
      ASSERT_EQ(::kill(pid, sig), 0);
    }
    ASSERT_TRUE(t.tmux().wait_exit(screenWait)) << t.screen();
    EXPECT_EQ(t.tmux().exit_status(), 128 + sig);
    EXPECT_EQ(t.dir.read("epp.dat"), intel27010);
    EXPECT_FALSE(t.dir.read("stty-before.txt").empty());
    EXPECT_EQ(t.dir.read("stty-after.txt"), t.dir.read("stty-before.txt"));
    expect_vpp_was_on_and_is_off(t.dir.read("trace.vcd"));
  }
}

// A trace that cannot be written does not stop the work, but the end says so: one line on
// stderr and exit status 1.
TEST(PortTrace, ALostTraceIsReportedOnceAtTheEnd) {
  EprogTerminal t;
  ASSERT_TRUE(t.start({{"EPROG_TRACE", "/dev/full"}}, "SELECT WHICH NUMBER ?", "/bin/sh",
                      {"-c", "\"$0\" 2> stderr.txt", EPROG_BINARY}))
      << t.screen();
  ASSERT_TRUE(t.type("M", "MANUFACTURER :")) << t.screen();
  t.tmux().send_key("Escape");
  t.tmux().send_keys("Q");
  ASSERT_TRUE(t.tmux().wait_exit(screenWait)) << t.screen();
  EXPECT_EQ(t.tmux().exit_status(), 1);
  EXPECT_EQ(t.dir.read("stderr.txt"), std::string("eprog: the port trace /dev/full is incomplete: ") +
                                          std::strerror(ENOSPC) + "\n");
}

TEST(TerminalSize, ShrunkDuringAPassThePassCompletesAndTheScreenComesBack) {
  EprogTerminal t;
  t.dir.write("epp.dat", intel27256);
  t.dir.write("img.bin", test_image_bytes(0x8000));
  ASSERT_TRUE(t.start({{"EPROG_SIM_SPEED", "1"}})) << t.screen();
  ASSERT_TRUE(t.type("2img.bin\r0\r", "Ok !")) << t.screen();
  t.tmux().send_keys(" ");
  t.tmux().send_key("Escape");
  // A range of 200h bytes: some seconds at the card's pace, time enough to shrink the
  // terminal and enlarge it again while the pass runs.
  ASSERT_TRUE(t.type("P", "Ready (Yes/Even/Odd/C/<ESC>)?")) << t.screen();
  ASSERT_TRUE(t.type("C\r1FF\r\r", "CHIP    END     ADR: 01FF")) << t.screen();
  ASSERT_TRUE(t.type("Y", "Programming .....")) << t.screen();
  t.tmux().tmux({"resize-window", "-t", "main", "-x", "70", "-y", "20"});
  ASSERT_TRUE(t.tmux().wait_for("eprog needs a terminal of at least 80x25; this one is 70x20", screenWait))
      << t.screen();
  t.tmux().tmux({"resize-window", "-t", "main", "-x", "80", "-y", "25"});
  // The screen comes back while the pass still runs (no result line yet), not only at the next key.
  ASSERT_TRUE(t.wait_rows([](const std::vector<std::string>& rows) {
    return rows[0].find("ZEL     E(E)PROM PROGRAMMER") == 0 && rows[12].find("Programming .....") != std::string::npos;
  })) << t.screen();
  EXPECT_EQ(t.row(14).find(" NO.1"), std::string::npos) << t.screen();
  ASSERT_TRUE(t.tmux().wait_for(" NO.1 -- OK", screenWait)) << t.screen();
  const std::vector<std::string> rows = t.tmux().capture();
  EXPECT_EQ(rows[0].substr(0, 34), "ZEL     E(E)PROM PROGRAMMER   V1.0");
  EXPECT_NE(rows[4].find("   PROGRAM :"), std::string::npos);
  EXPECT_NE(rows[12].find("Programming ....."), std::string::npos);
  EXPECT_NE(rows[13].find("Verifying ....."), std::string::npos);
  EXPECT_EQ(t.screen().find("needs a terminal"), std::string::npos);
  t.tmux().send_key("Escape");
  ASSERT_TRUE(t.quit()) << t.screen();
}

TEST(TerminalSize, TooSmallAtStartThenNormalWorkOnceEnlarged) {
  EprogTerminal t;
  t.width = 79;
  t.height = 24;
  ASSERT_TRUE(t.start({}, "eprog needs a terminal of at least 80x25; this one is 79x24")) << t.tmux().size() << "\n"
                                                                                         << t.screen();
  ASSERT_EQ(t.tmux().tmux({"resize-window", "-t", "main", "-x", "80", "-y", "25"}), 0);
  ASSERT_TRUE(t.tmux().wait_for("SELECT WHICH NUMBER ?", screenWait)) << t.screen();
  ASSERT_TRUE(t.type("M", "MANUFACTURER :")) << t.screen();
  ASSERT_TRUE(t.type("6", "* MFG.: Intel")) << t.screen();
  t.tmux().send_key("Escape");
  ASSERT_TRUE(t.quit()) << t.screen();
  EXPECT_EQ(t.dir.read("epp.dat").substr(0, 7), "Intel\r\n");
}

// A resize that comes before ncurses catches SIGWINCH is never signalled to it; with the signal
// blocked none ever is, and the size must be followed all the same.
TEST(TerminalSize, FollowedWithoutTheResizeSignal) {
  EprogTerminal t;
  ASSERT_TRUE(t.start({}, "SELECT WHICH NUMBER ?", WITHOUT_RESIZE_SIGNAL_BINARY, {EPROG_BINARY})) << t.screen();
  ASSERT_EQ(t.tmux().tmux({"resize-window", "-t", "main", "-x", "70", "-y", "20"}), 0);
  ASSERT_TRUE(t.tmux().wait_for("eprog needs a terminal of at least 80x25; this one is 70x20", screenWait))
      << t.screen();
  ASSERT_EQ(t.tmux().tmux({"resize-window", "-t", "main", "-x", "80", "-y", "25"}), 0);
  ASSERT_TRUE(t.type("M", "MANUFACTURER :")) << t.screen();
  EXPECT_EQ(t.screen().find("needs a terminal"), std::string::npos);
  t.tmux().send_key("Escape");
  ASSERT_TRUE(t.quit()) << t.screen();
}

TEST(RealCardBackend, RootBecomesTheInvokingUserBeforeAnythingRuns) {
  if (geteuid() != 0) GTEST_SKIP() << "needs root";
  EprogTerminal t;
  // The program runs as nobody from its start on: its folder must be open to that user.
  ::chmod(t.dir.path().c_str(), 0777);
  const std::string tool = t.write_script("ids.sh", "id -u > ids.txt; id -g >> ids.txt; id -G >> ids.txt\n");
  // Its complaints go to a file: a pane that ends at once is not always there to read.
  ASSERT_TRUE(t.start({{"EPROG_ADAPTER", "io"}, {"SUDO_UID", "65534"}, {"SUDO_GID", "65534"}, {"EPROG_DEBUGGER", tool}},
                      "", "/bin/sh", {"-c", "\"$0\" 2> stderr.txt", EPROG_BINARY}));
  bool ended = false;
  ASSERT_TRUE(t.wait_rows([&](const std::vector<std::string>& rows) {
    ended = t.tmux().wait_exit(std::chrono::milliseconds(0));
    return ended || rows[17].find("Press Q to quit or <CR> to DEMO only") != std::string::npos;
  })) << t.screen();
  if (ended) {
    const std::string message = t.dir.read("stderr.txt");
    // The system's lock folder is shared by every run on this machine.
    if (message.find("is in use by process") != std::string::npos) GTEST_SKIP() << message;
    ASSERT_EQ(message.rfind("eprog: no access to the adapter's I/O ports 280H-288H: ", 0), 0u) << message;
    EXPECT_EQ(t.tmux().exit_status(), 1);
    GTEST_SKIP() << "ioperm is refused here: " << message;
  }
  // No card behind the ports: demonstration mode, then the buffer tool reports who it runs as.
  ASSERT_TRUE(t.key("Enter", "SELECT WHICH NUMBER ?")) << t.screen();
  t.tmux().send_keys("4");
  ASSERT_TRUE(t.wait_file("ids.txt")) << t.screen();
  ASSERT_TRUE(t.quit()) << t.screen();
  EXPECT_EQ(t.dir.read("ids.txt"), "65534\n65534\n65534\n");
}

}  // namespace

namespace {

// A terminal that goes away while eprog waits for a key (the window closed, the connection
// dropped, and nothing passed the hang-up on) ends the program instead of leaving it spinning.
TEST(TerminalGone, TheProgramEndsWhenItsTerminalDisappears) {
  EprogTerminal t;
  ASSERT_TRUE(t.start()) << t.screen();
  const pid_t pid = t.program_pid();
  ASSERT_GT(pid, 0);
  t.tmux().tmux({"kill-server"});
  const auto end = std::chrono::steady_clock::now() + std::chrono::seconds(10);
  while (::kill(pid, 0) == 0 && std::chrono::steady_clock::now() < end)
    std::this_thread::sleep_for(std::chrono::milliseconds(30));
  const bool ended = ::kill(pid, 0) != 0;
  if (!ended) ::kill(pid, SIGKILL);
  EXPECT_TRUE(ended);
  EXPECT_FALSE(t.dir.exists("epp.dat"));
}

}  // namespace
