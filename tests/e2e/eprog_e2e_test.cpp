// SPDX-License-Identifier: GPL-3.0-or-later
// eprog in a real terminal: tmux at 80x25, keys sent as a user types them, the screen read back.
#include <gtest/gtest.h>

#include <string>

#include "eprog_session.h"
#include "support/temp_dir.h"
#include "support/tmux_session.h"

namespace {

struct EprogSession {
  TempDir dir;
  TempDir simDir;
  TmuxSession tmux;
  explicit EprogSession(TmuxSession::Env env = {})
      : tmux(EPROG_BINARY, dir.path(), with_sim_dir(std::move(env), simDir.path())) {}

  static TmuxSession::Env with_sim_dir(TmuxSession::Env env, const std::string& simDir) {
    env.push_back({"EPROG_SIM_DIR", simDir});
    return env;
  }
};

TEST(EprogInATerminal, FirstStartThenIntel27256OneSocketAndQuit) {
  EprogSession s;
  ASSERT_TRUE(s.tmux.started());
  ASSERT_TRUE(s.tmux.wait_for("SELECT WHICH NUMBER ?")) << s.tmux.screen_text();
  auto lines = s.tmux.capture();
  EXPECT_EQ(lines[0].substr(0, 34), "ZEL     E(E)PROM PROGRAMMER   V1.0");
  EXPECT_NE(lines[0].find("* MFG.:             * ZIP.: 1"), std::string::npos) << lines[0];
  EXPECT_NE(lines[3].find("MAIN MENU :"), std::string::npos);
  EXPECT_EQ(lines[17].substr(0, 36), "  C. COMPARE       D. DISPLAY & EDIT");
  EXPECT_EQ(s.tmux.cursor(), std::make_pair(20, 21));

  // Each step: what the user types, then what must show before the next step.
  const struct {
    const char* keys;
    const char* named;
    const char* shows;
  } steps[] = {{"M", nullptr, "MANUFACTURER :"}, {"6", nullptr, "* MFG.: Intel"},
               {" ", nullptr, "TYPE :"},         {"G", nullptr, "*PROG.: intelligent"},
               {nullptr, "Escape", "SELECT WHICH NUMBER ?"}, {"5", nullptr, "GANG SIZE :"},
               {"1", nullptr, "* ZIP.: 1 socket"}, {nullptr, "Escape", "SELECT WHICH NUMBER ?"}};
  for (const auto& step : steps) {
    if (step.keys) s.tmux.send_keys(step.keys);
    if (step.named) s.tmux.send_key(step.named);
    ASSERT_TRUE(s.tmux.wait_for(step.shows)) << step.shows << "\n" << s.tmux.screen_text();
  }
  s.tmux.send_keys("Q");
  ASSERT_TRUE(s.tmux.wait_exit()) << s.tmux.screen_text();
  EXPECT_EQ(s.tmux.exit_status(), 0);
  EXPECT_EQ(s.dir.read("epp.dat"),
            "Intel\r\n27256\r\n27256\r\n12.5V\r\n1 socket\r\nintelligent\r\n6.0V\r\n64K\r\n\x1a");
}

// Q and the buffer-size quit return to the shell with the screen unchanged: the last main screen
// stays in the terminal and the shell's next output comes below it. Ctrl-C restores the terminal
// as it was before the program. The program runs in a shell that writes a text when it ended
// (without a line feed, which would scroll the terminal's last row up).
TEST(EprogInATerminal, TheLastScreenStaysAfterANormalEnd) {
  const struct {
    const char* ending;
    const char* keys;  // then Escape for the buffer size menu; Ctrl-C for the interrupt
    const char* prompt;
    bool stays;
    int status;
  } cases[] = {
      {"Q", "Q", "SELECT WHICH NUMBER ?Q", true, 0},
      {"a new buffer size", "72", "SELECT WHICH NUMBER ?", true, 0},
      {"Ctrl-C", "", "", false, 130},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.ending);
    EprogTerminal t;
    ASSERT_TRUE(t.start({}, "SELECT WHICH NUMBER ?", "/bin/sh",
                        {"-c", "trap : INT; \"$0\"; printf \"shell after eprog $?\"; read x", EPROG_BINARY}))
        << t.screen();
    t.tmux().send_keys(c.keys);
    if (c.keys == std::string("72")) {
      ASSERT_TRUE(t.tmux().wait_for("128K NOW.", screenWait)) << t.screen();
      t.tmux().send_key("Escape");
    }
    if (!c.stays) t.tmux().send_key("C-c");
    const std::string after = "shell after eprog " + std::to_string(c.status);
    ASSERT_TRUE(t.tmux().wait_for(after, screenWait)) << t.screen();
    const std::vector<std::string> rows = t.tmux().capture();
    if (c.stays) {
      EXPECT_EQ(rows[0].substr(0, 34), "ZEL     E(E)PROM PROGRAMMER   V1.0") << t.screen();
      EXPECT_NE(rows[0].find("* MFG.:             * ZIP.: 1"), std::string::npos);
      EXPECT_NE(rows[3].find("MAIN MENU :"), std::string::npos);
      EXPECT_EQ(rows[18], "  Q. QUIT");
      EXPECT_EQ(rows[20], c.prompt);
      EXPECT_EQ(rows[24], after);
    } else {
      EXPECT_EQ(rows[0], after) << t.screen();
      EXPECT_EQ(t.screen().find("MAIN MENU"), std::string::npos);
    }
  }
}

TEST(EprogInATerminal, NoCardOffersDemonstrationMode) {
  EprogSession s(TmuxSession::Env{{"EPROG_ADAPTER", "none"}});
  ASSERT_TRUE(s.tmux.wait_for("Press Q to quit or <CR> to DEMO only .....")) << s.tmux.screen_text();
  EXPECT_NE(s.tmux.capture()[5].find("***   Error identification !   ***"), std::string::npos);
  s.tmux.send_key("Enter");
  ASSERT_TRUE(s.tmux.wait_for("SELECT WHICH NUMBER ?")) << s.tmux.screen_text();
  s.tmux.send_keys("q");
  ASSERT_TRUE(s.tmux.wait_exit()) << s.tmux.screen_text();
  EXPECT_TRUE(s.dir.exists("epp.dat"));
}

// A bad sockets.conf line is on the screen before the menu (its control byte shown as an escape),
// and on stderr once the program ends; a key leads on to the menu.
TEST(EprogInATerminal, BadSocketsConfLineIsShownBeforeTheMenu) {
  EprogTerminal t;
  t.simDir.write("sockets.conf", "socket 2 empty\nsok\acet 3 empty\n");
  ASSERT_TRUE(t.start({}, "Press any key to continue.")) << t.screen();
  EXPECT_NE(t.screen_words().find("sockets.conf line 2: unknown setting \"sok\\x07cet\""), std::string::npos)
      << t.screen();
  EXPECT_EQ(t.screen().find("SELECT WHICH NUMBER ?"), std::string::npos) << t.screen();
  ASSERT_TRUE(t.type(" ", "SELECT WHICH NUMBER ?")) << t.screen();
  EXPECT_EQ(t.screen().find("sockets.conf"), std::string::npos) << t.screen();
  ASSERT_TRUE(t.quit()) << t.screen();
  EXPECT_NE(t.screen().find("eprog: " + t.simDir.file("sockets.conf") + " line 2"), std::string::npos) << t.screen();
}

TEST(EprogInATerminal, UnknownBackendIsRefusedBeforeTheScreenStarts) {
  EprogSession s(TmuxSession::Env{{"EPROG_ADAPTER", "parallel"}});
  ASSERT_TRUE(s.tmux.wait_exit()) << s.tmux.screen_text();
  EXPECT_NE(s.tmux.exit_status(), 0);
  EXPECT_FALSE(s.dir.exists("epp.dat"));
}

}  // namespace
