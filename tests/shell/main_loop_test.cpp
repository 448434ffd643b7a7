// SPDX-License-Identifier: GPL-3.0-or-later
// eprog from start to quit, driven by keys: the main screen, the settings files, the start-up
// identification and the quit paths.
#include <gtest/gtest.h>

#include <filesystem>

#include "platform/none_ports.h"
#include "shell/main_menu.h"
#include "shell_run.h"

namespace {

// Runs the whole program against a scripted terminal and checks the screen, the port writes and
// the saved selection. Keys and screen checks are queued first; the run then works through them in
// order, so a then() sees the screen as the keys before it left it. What stays behind, such as
// epp.dat, the exit status and the recorded ports, is examined after the run. The start-up tests
// build their own parts, because ShellRun already queues the answers that make the identification
// succeed.
const std::string intel27256File =
    "Intel\r\n27256\r\n27256\r\n12.5V\r\n1 socket\r\nintelligent\r\n6.0V\r\n64K\r\n\x1a";

TEST(MainScreen, FirstStartShowsBannerMenuAndInitialPanel) {
  ShellRun r;
  r.terminal.then([&](const TextScreen& s) {
    EXPECT_EQ(r.row(0, 0, 34), "ZEL     E(E)PROM PROGRAMMER   V1.0");
    EXPECT_EQ(r.row(1, 0, 17), "MODEL : ZEL-KOR-8");
    EXPECT_EQ(r.row(0, 40), "* MFG.:             * ZIP.: 1" + std::string(11, ' '));
    EXPECT_EQ(r.row(1, 40), "* TYP.:             *PROG.:" + std::string(13, ' '));
    EXPECT_EQ(r.row(2, 40), "# Vpp.:             # VCC.:" + std::string(13, ' '));
    EXPECT_EQ(r.row(3, 0, 36), "           MAIN MENU :" + std::string(14, ' '));
    EXPECT_EQ(r.row(4, 0, 36), std::string(35, '=') + " ");
    EXPECT_EQ(r.row(5, 0, 10), "  1. DIR  ");
    EXPECT_EQ(r.row(15, 0, 27), "  P. PROGRAM       A. AUTO ");
    // The tab after COMPARE puts D under the A of AUTO.
    EXPECT_EQ(r.row(17, 0, 36), "  C. COMPARE       D. DISPLAY & EDIT");
    EXPECT_EQ(r.row(18, 0, 10), "  Q. QUIT ");
    EXPECT_EQ(r.row(19), std::string(80, ' '));
    EXPECT_EQ(r.row(20, 0, 22), "SELECT WHICH NUMBER ? ");
    EXPECT_EQ(s.cursor_row(), 20);
    // The prompt's text fills columns 0 to 20, so the cursor stands right behind the question
    // mark.
    EXPECT_EQ(s.cursor_col(), 21);
  });
  r.terminal.keys("Q");
  EXPECT_EQ(r.run().status, 0);
  // Quitting saves even when nothing was chosen: unset fields are written as one space, and the
  // socket count is a bare "1" until it is picked from its menu.
  EXPECT_EQ(r.dir.read("epp.dat"), " \r\n \r\n \r\n \r\n1\r\n \r\n \r\n64K\r\n\x1a");
}

TEST(MainScreen, ChoosingIntel27256WritesTheExampleFileAndTheNextStartRestoresIt) {
  {
    ShellRun r;
    // Only maker, type and socket count are keyed; the Vpp, algorithm and Vcc in the expected file
    // come along with the type. Menu keys count from 1, so Intel, index 5 in the catalogue, is key
    // 6.
    r.terminal.keys("M6").esc().keys("TG").esc().keys("51").esc().keys("q");
    EXPECT_EQ(r.run().status, 0);
    EXPECT_EQ(r.dir.read("epp.dat"), intel27256File);
  }
  ShellRun r;
  // Each ShellRun has a new folder, so the file of the first run has to be put there again.
  r.dir.write("epp.dat", intel27256File);
  r.terminal.then([&](const TextScreen&) {
    EXPECT_EQ(r.row(0, 40), "* MFG.: Intel       * ZIP.: 1 socket    ");
    EXPECT_EQ(r.row(1, 40), "* TYP.: 27256       *PROG.: intelligent ");
    EXPECT_EQ(r.row(2, 40), "# Vpp.: 12.5V       # VCC.: 6.0V        ");
  });
  r.terminal.keys("Q");
  r.run();
}

TEST(MainScreen, KeysOutsideTheTableOnlyRedrawThePrompt) {
  ShellRun r;
  r.terminal.keys("9").then([&](const TextScreen& s) {
    EXPECT_EQ(r.row(20, 0, 36), "SELECT WHICH NUMBER ?" + std::string(15, ' '));
    EXPECT_EQ(s.cursor_col(), 21);
  });
  r.terminal.keys("e").esc().extended(59).then([&](const TextScreen&) {
    EXPECT_EQ(r.row(6, 40, 40), std::string(40, ' '));  // no panel opened
    EXPECT_EQ(r.row(17, 0, 12), "  C. COMPARE");
  });
  r.terminal.keys("Q");
  EXPECT_EQ(r.run().status, 0);
}

TEST(MainScreen, NewBufferSizeSavesAndQuitsWithoutReadingAKey) {
  ShellRun r;
  r.terminal.keys("72").esc().keys("M");
  EXPECT_EQ(r.run().status, 0);
  // The M is still in the script, which shows that the program quit by itself once the size panel
  // was left.
  EXPECT_EQ(r.terminal.pending(), 1u);
  EXPECT_EQ(r.dir.read("epp.dat"), " \r\n \r\n \r\n \r\n1\r\n \r\n \r\n128K\r\n\x1a");
}

TEST(MainScreen, CtrlCEndsWithoutSavingAndSwitchesTheAdapterOff) {
  ShellRun r;
  r.terminal.keys("M6").interrupt(2);
  const EprogExit x = r.run();
  // 128 plus signal 2.
  EXPECT_EQ(x.status, 130);
  EXPECT_FALSE(r.dir.exists("epp.dat"));
  EXPECT_EQ(r.ports.last_write(0x284), 0xfa);  // both supplies off
  EXPECT_EQ(r.ports.last_write(0x283), 0x80);
}

TEST(MainScreen, ScriptRunningDryEndsLikeCtrlC) {
  ShellRun r;
  r.terminal.keys("5");
  // A script without a final Q ends with a failure status and saves nothing, so a status of 0
  // elsewhere means that the program really quit.
  EXPECT_NE(r.run().status, 0);
  EXPECT_FALSE(r.dir.exists("epp.dat"));
}

TEST(SettingsFiles, SetupFileSetsTheIoBaseWhateverTheCaseOfItsName) {
  // The first character picks the base in steps of 20H from 200H: "1" gives 200H, "5" gives 200H +
  // 4 * 20H = 280H and "8" gives 2E0H. Anything after it is ignored, as in "53", and an "x" leaves
  // the default 280H.
  struct Case {
    const char* name;
    std::string bytes;
    uint16_t base;
  } cases[] = {{"SETUP.DAT", std::string("53") + std::string(14, '\0'), 0x280},
               {"Setup.Dat", "1", 0x200},
               {"setup.dat", "8", 0x2e0},
               {"SETUP.DAT", "x", 0x280}};
  for (const Case& c : cases) {
    ShellRun r(c.base);
    r.dir.write(c.name, c.bytes);
    r.terminal.keys("Q");
    r.run();
    const std::vector<uint8_t> modes = r.ports.writes_to(uint16_t(c.base + 3));
    // With a wrong base the writes would go to other ports and this list would be empty; stopping
    // here keeps front() from being called on it.
    ASSERT_FALSE(modes.empty()) << c.name << " " << c.bytes;
    EXPECT_EQ(modes.front(), 0x80);
    EXPECT_EQ(r.ports.writes_to(uint16_t(c.base + 7)), std::vector<uint8_t>{0x88});
  }
}

TEST(SettingsFiles, ExistingSelectionFileOfOtherCaseIsReplacedInPlace) {
  ShellRun r;
  r.dir.write("EPP.DAT", intel27256File);
  r.terminal.keys("51").esc().keys("Q");
  r.run();
  // This needs a file system that tells upper and lower case apart.
  EXPECT_FALSE(r.dir.exists("epp.dat"));
  EXPECT_NE(r.dir.read("EPP.DAT").find("1 socket\r\nintelligent"), std::string::npos);
}

TEST(SettingsFiles, UnwritableSelectionFileIsReportedAfterQuit) {
  ShellRun r;
  // A folder of that name cannot be opened for writing even by root, which file permissions would
  // not ensure.
  std::filesystem::create_directory(r.dir.file("epp.dat"));
  r.terminal.keys("Q");
  const EprogExit x = r.run();
  EXPECT_NE(x.status, 0);
  EXPECT_NE(x.message.find("epp.dat"), std::string::npos) << x.message;
}

TEST(StartupCheck, NoCardShowsTheErrorScreenAndQQuitsWithoutSaving) {
  TempDir dir;
  ScriptedTerminal terminal;
  Console console(terminal);
  NonePorts ports;
  EprogSettings settings;
  settings.dataDir = dir.path();
  terminal.then([&](const TextScreen& s) {
    EXPECT_EQ(s.row_bytes(5).substr(0, 40), "     ***   Error identification !   *** ");
    EXPECT_EQ(s.row_bytes(8).substr(0, 17), "     Please check");
    EXPECT_EQ(s.row_bytes(9).substr(0, 51), "        1. If the SYSTEM ADAPTER card is plugged on");
    EXPECT_EQ(s.row_bytes(12).substr(0, 64), "        3. If the I/O address PIN JUMPER ,on the SYSTEM ADAPTER,");
    EXPECT_EQ(s.row_bytes(15).substr(0, 50), "           I/O address as the SYSTEM ADAPTER card.");
    EXPECT_EQ(s.row_bytes(17).substr(0, 47), "     Press Q to quit or <CR> to DEMO only .....");
    EXPECT_EQ(s.cursor_row(), 17);
    EXPECT_EQ(s.cursor_col(), 47);
  });
  terminal.keys("xq");
  EXPECT_EQ(run_eprog(console, ports, settings).status, 0);
  EXPECT_FALSE(dir.exists("epp.dat"));
  // The one beep is for the x, which the error screen does not accept; the q then quits with
  // status 0.
  EXPECT_EQ(terminal.beeps(), 1);
}

TEST(StartupCheck, EnterContinuesInDemonstrationModeAndTheCheckRunsOnce) {
  TempDir dir;
  ScriptedTerminal terminal;
  Console console(terminal);
  RecordingPorts ports;
  ports.set_default_read(0x00);  // a dead bus fails at the first step
  EprogSettings settings;
  settings.dataDir = dir.path();
  terminal.enter().then([&](const TextScreen& s) {
    EXPECT_EQ(s.row_bytes(3).substr(0, 22), "           MAIN MENU :");
  });
  // DIR redraws the whole screen: no second identification.
  terminal.keys("1").esc().then([&](const TextScreen& s) {
    EXPECT_EQ(s.row_bytes(3).substr(0, 22), "           MAIN MENU :");
  });
  terminal.keys("Q");
  EXPECT_EQ(run_eprog(console, ports, settings).status, 0);
  // Base 280H + 8 is the port the identification reads. It gives up after one wrong answer, so a
  // second check would make this count 2.
  EXPECT_EQ(ports.reads_of(0x288), 1);
  EXPECT_TRUE(dir.exists("epp.dat"));
}

TEST(Banner, IntegrityCheckReadsTheScreen) {
  ScriptedTerminal terminal;
  Console console(terminal);
  NonePorts ports;
  AdapterDriver driver(ports);
  Eprog e(console, driver);
  EXPECT_FALSE(banner_intact(e));
  draw_banner(e);
  EXPECT_TRUE(banner_intact(e));
  // One changed character within the banner is enough to fail the check.
  console.set_cursor(1, 3);
  console.put_char('X');
  EXPECT_FALSE(banner_intact(e));
}

}  // namespace
