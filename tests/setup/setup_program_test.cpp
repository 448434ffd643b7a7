// SPDX-License-Identifier: GPL-3.0-or-later
#include "setup/setup_program.h"

#include <sys/stat.h>

#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "platform/abort.h"
#include "support/scripted_terminal.h"
#include "support/temp_dir.h"

namespace {
// The settings file is 16 bytes long: the jumper digit, the speed digit and this tail of 14.
const std::string zeros14(14, '\0');

struct Setup : ::testing::Test {
  TempDir dir;
  ScriptedTerminal term;
  // Declared after term, which it is built on; members are constructed in the order of their
  // declaration.
  Console con{term};

  int run() { return setup_program(con, dir.path()); }
  // Works on the raw bytes, where a column is also an offset. In the UTF-8 of row_text each frame
  // character would shift the columns behind it.
  static std::string at(const TextScreen& s, int row, int col, size_t n) { return s.row_bytes(row).substr(col, n); }
  static std::pair<int, int> cursor(const TextScreen& s) { return {s.cursor_row(), s.cursor_col()}; }
  std::vector<std::string> names() const {
    std::vector<std::string> out;
    // The order of the entries is unspecified, so a comparison with a list is only sound for a
    // single name.
    for (const auto& e : std::filesystem::directory_iterator(dir.path())) out.push_back(e.path().filename());
    return out;
  }
};

TEST_F(Setup, MainScreenWithoutAFileAndEscapeWritesTheDefaults) {
  // Proves that the check below ran; otherwise a program that never got to it would pass.
  bool checked = false;
  term.then([&](const TextScreen& s) {
    checked = true;
    EXPECT_EQ(s.at(5, 16).ch, 0xda);
    EXPECT_EQ(s.at(5, 62).ch, 0xbf);
    EXPECT_EQ(s.at(21, 16).ch, 0xc0);
    EXPECT_EQ(s.at(21, 62).ch, 0xd9);
    EXPECT_EQ(s.at(9, 17).ch, 0xda);
    EXPECT_EQ(s.at(12, 60).ch, 0xd9);
    EXPECT_EQ(s.at(20, 16).ch, 0xb3);
    EXPECT_EQ(at(s, 6, 17, 22), "        SETUP PROGRAMM");
    EXPECT_NE(at(s, 7, 17, 44), std::string(44, ' ')) << "the credit line";
    EXPECT_EQ(at(s, 8, 17, 45), std::string(44, '-') + " ");
    EXPECT_EQ(at(s, 10, 17, 44), "\xb3 CURRENT I/O ADDRESS IS   : 200H  PIN 1   \xb3");
    EXPECT_EQ(at(s, 11, 17, 44), "\xb3 PC  TYPE  &  SPEED  IS   : XT/4.77M      \xb3");
    EXPECT_EQ(at(s, 13, 25, 23), "(A) CHANGE I/O ADDRESS.");
    EXPECT_EQ(at(s, 14, 25, 27), "(F) CHANGE PC TYPE & SPEED.");
    EXPECT_EQ(at(s, 15, 25, 17), "     <ESC>  EXIT.");
    EXPECT_EQ(at(s, 16, 25, 23), "          WHICH ONE ?  ");
    EXPECT_EQ(cursor(s), std::make_pair(16, 47));
  });
  term.esc();
  EXPECT_EQ(run(), 0);
  EXPECT_TRUE(checked);
  // The file is written on leaving even though nothing was changed: jumper 1 and speed 1.
  EXPECT_EQ(dir.read("SETUP.DAT"), "11" + zeros14);
  EXPECT_EQ(cursor(con.screen()), std::make_pair(23, 0));
  EXPECT_EQ(at(con.screen(), 6, 25, 14), "SETUP PROGRAMM") << "the screen is left as it is";
}

TEST_F(Setup, ChangingJumperAndSpeed) {
  term.keys("A").then([&](const TextScreen& s) {
    EXPECT_EQ(s.at(16, 22).ch, 0xda);
    EXPECT_EQ(s.at(18, 58).ch, 0xd9);
    EXPECT_EQ(at(s, 16, 34, 20), "\xc4" "CHANGE I/O ADDRESS\xc4");
    EXPECT_EQ(at(s, 17, 24, 33), "JUMPER IN WHICH POSITION (1-8) : ");
    EXPECT_EQ(cursor(s), std::make_pair(17, 57));
  });
  // The digit alone completes the first choice, without Enter, so F already reaches the main menu.
  // Jumper 5 gives 200H + 4 * 20H = 280H.
  term.keys("5F").then([&](const TextScreen& s) {
    EXPECT_EQ(at(s, 10, 46, 11), "280H  PIN 5");
    EXPECT_EQ(s.at(16, 17).ch, 0xda);
    EXPECT_EQ(s.at(19, 60).ch, 0xd9);
    EXPECT_EQ(at(s, 17, 19, 39), "1.XT/4.77M  2.XT/6M  3.XT/8M   4.XT/10M");
    EXPECT_EQ(at(s, 18, 19, 39), "5.AT/6M     6.AT/8M  7.AT/10M  8.AT/12M");
    EXPECT_EQ(at(s, 16, 40, 15), "CHANGE OSC.FREQ");
    EXPECT_EQ(at(s, 19, 43, 15), "\xc4  SELECT :   \xc4");
    EXPECT_EQ(cursor(s), std::make_pair(19, 55));
  });
  term.keys("3").then([&](const TextScreen& s) {
    EXPECT_EQ(at(s, 11, 46, 8), "XT/8 M  ");
    EXPECT_EQ(at(s, 17, 17, 45), std::string(45, ' ')) << "the sub-menu is cleared";
    EXPECT_EQ(at(s, 16, 25, 23), "          WHICH ONE ?  ");
  });
  term.esc();
  EXPECT_EQ(run(), 0);
  EXPECT_EQ(dir.read("SETUP.DAT"), "53" + zeros14);
  // Nothing of the script may be left over, which also shows that the program did not end early.
  EXPECT_EQ(term.pending(), 0u);
}

TEST_F(Setup, LowerCaseLettersAndKeysThatChangeNothing) {
  // After the valid choices 7 and 6, no key in the rest picks a value: 0 and 9 lie just outside 1
  // to 8, and the others are no digits. The file must therefore still say 76.
  term.keys("a7f6").keys("Zq\r").extended(72).keys("a0a9axf9fq").key(0).key(0);
  term.keys("a").esc().then([&](const TextScreen& s) {
    EXPECT_EQ(at(s, 10, 46, 11), "2C0H  PIN 7");
    EXPECT_EQ(at(s, 11, 46, 8), "AT/ 8 M ");
    EXPECT_EQ(at(s, 16, 25, 23), "          WHICH ONE ?  ") << "ESC in a sub-menu only closes it";
  });
  term.esc();
  EXPECT_EQ(run(), 0);
  EXPECT_EQ(dir.read("SETUP.DAT"), "76" + zeros14);
}

TEST_F(Setup, ExistingFilesShownAndWrittenBack) {
  // The 13 characters written here and the literal's own closing NUL make up the 14. Line ends,
  // 1Ah and NULs would be changed or cut off if the file were handled as text.
  const std::string keptTail = std::string("\n\r\nab\x1a\xff\r\0\n\0\0\n", 14);
  // Each digit is judged by itself: "49" keeps jumper 4 and sets only the speed to 1, "x8" does
  // the reverse. A short file is filled up and a long one cut to 16 bytes. "\0" "0" is split
  // because "\00" would be a single octal escape.
  const struct {
    std::string before;
    const char* jumper;
    const char* speed;
    std::string after;
  } cases[] = {
      {"53", "280H  PIN 5", "XT/8 M  ", "53" + zeros14},
      {"35", "240H  PIN 3", "AT/ 6 M ", "35" + zeros14},
      {"7", "2C0H  PIN 7", "XT/4.77M", "71" + zeros14},
      {"49", "260H  PIN 4", "XT/4.77M", "41" + zeros14},
      {"x8", "200H  PIN 1", "AT/12 M ", "18" + zeros14},
      {std::string("\0" "0", 2), "200H  PIN 1", "XT/4.77M", "11" + zeros14},
      {"62" + keptTail, "2A0H  PIN 6", "XT/6 M  ", "62" + keptTail},
      {"82" + keptTail + "overlong", "2E0H  PIN 8", "XT/6 M  ", "82" + keptTail},
  };
  for (const auto& c : cases) {
    // A directory, terminal and console for each case, so that no file or screen is carried over
    // from the case before.
    TempDir d;
    d.write("SETUP.DAT", c.before);
    ScriptedTerminal t;
    Console k(t);
    t.then([&](const TextScreen& s) {
      EXPECT_EQ(at(s, 10, 46, 11), c.jumper);
      EXPECT_EQ(at(s, 11, 46, 8), c.speed);
    });
    t.esc();
    setup_program(k, d.path());
    EXPECT_EQ(d.read("SETUP.DAT"), c.after) << "file before: " << testing::PrintToString(c.before);
  }
}

TEST_F(Setup, FileOfAnotherCaseIsReplacedInPlace) {
  dir.write("setup.dat", "25");
  term.keys("a4").esc();
  run();
  // The existing spelling is found and kept; a second file named SETUP.DAT would make two entries.
  EXPECT_EQ(names(), std::vector<std::string>{"setup.dat"});
  EXPECT_EQ(dir.read("setup.dat"), "45" + zeros14);
}

TEST_F(Setup, AbortWritesNothing) {
  dir.write("Setup.Dat", "34");
  // The script ends without ESC, so the program is aborted while it waits for a key. Jumper 8 was
  // already chosen, but the choice reaches the file only on a normal exit.
  term.keys("a8");
  EXPECT_THROW(run(), ProgramAbort);
  EXPECT_EQ(dir.read("Setup.Dat"), "34");
  EXPECT_EQ(names().size(), 1u);
}

TEST_F(Setup, UnwritableFileEndsQuietly) {
  // A directory under this name makes writing the file fail, even for root.
  std::filesystem::create_directory(dir.file("SETUP.DAT"));
  term.esc();
  EXPECT_EQ(run(), 0);
  EXPECT_TRUE(std::filesystem::is_directory(dir.file("SETUP.DAT")));
  EXPECT_EQ(cursor(con.screen()), std::make_pair(23, 0));
}
// A SETUP.DAT that is no regular file counts as missing: the defaults show at once, and a FIFO
// that nobody reads is not written either.
TEST_F(Setup, SettingsFileThatIsNoRegularFileCountsAsMissing) {
  for (const char* what : {"FIFO", "link to /dev/zero"}) {
    SCOPED_TRACE(what);
    // Clears what the previous pass left; on the first pass there is nothing to remove and the
    // call just returns false. For a link, only the link goes.
    std::filesystem::remove(dir.file("SETUP.DAT"));
    // Opening a FIFO for reading normally blocks until a writer comes, and /dev/zero never ends,
    // so a program that read either one as settings could hang here.
    if (std::string(what) == "FIFO")
      ASSERT_EQ(mkfifo(dir.file("SETUP.DAT").c_str(), 0644), 0);
    else
      std::filesystem::create_symlink("/dev/zero", dir.file("SETUP.DAT"));
    term.then([](const TextScreen& s) {
      EXPECT_EQ(at(s, 10, 17, 44), "\xb3 CURRENT I/O ADDRESS IS   : 200H  PIN 1   \xb3");
    });
    term.esc();
    EXPECT_EQ(run(), 0);
    // Follows the link, so a regular file put in its place on exit would be noticed as well.
    EXPECT_FALSE(std::filesystem::is_regular_file(dir.file("SETUP.DAT")));
  }
}
}  // namespace
