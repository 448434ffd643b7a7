// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/dos_dir.h"

#include <gtest/gtest.h>

#include <climits>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "buffer/buffer_commands.h"
#include "buffer_rig.h"

namespace {

// Checks the DOS-style directory listing against small folders made for the purpose, then the DIR
// command that prompts for its text on a screen. list calls dos_dir with two callbacks, one that
// gathers the output into lines and one that counts the pauses, so most tests need no terminal.
// names then picks the name column out of such a listing. The fixture makes its folder the current
// one, so relative patterns resolve inside it.
struct Listing {
  std::vector<std::string> lines;
  int waits = 0;
};

Listing list(const std::string& text, int page_lines = dirPageLines) {
  Listing result;
  std::string pending;
  const DirOutput out{
      [&](const std::string& t) {
        // Output may arrive in pieces that are not whole lines, so it is collected and split at
        // the line ends.
        pending += t;
        for (size_t nl; (nl = pending.find('\n')) != std::string::npos; pending.erase(0, nl + 1))
          result.lines.push_back(pending.substr(0, nl));
      },
      [&]() { ++result.waits; },
  };
  dos_dir(text, out, page_lines);
  // A last line without a line end still counts.
  if (!pending.empty()) result.lines.push_back(pending);
  return result;
}

// The names column of the entry lines (between the header and the closing lines).
std::vector<std::string> names(const Listing& l) {
  std::vector<std::string> shown;
  // Three header lines and two closing lines are skipped. The sum i + 2 avoids a subtraction that
  // would wrap for a listing shorter than two lines. Twelve columns hold eight for the name, a
  // blank and three for the extension.
  for (size_t i = 3; i + 2 < l.lines.size(); ++i) shown.push_back(l.lines[i].substr(0, 12));
  return shown;
}

class DosDir : public ::testing::Test {
 protected:
  DosDir() {
    dir.write("a.bin", std::string(100, 'a'));
    dir.write("B.BIN", "bbb");
    dir.write("readme.txt", "r");
    dir.write("longer_name.image", "l");
    std::filesystem::create_directory(dir.file("sub"));
    dir.write("sub/inner.hex", "12345");
    char real[PATH_MAX];
    // The header shows the resolved path, so the expected one is resolved too, in case the
    // temporary folder is reached through a link.
    here = realpath(dir.path().c_str(), real);
  }
  // dir must stay declared before inFolder: it has to exist before it is entered, and members are
  // destroyed in reverse, so the old folder is restored before dir goes away.
  TempDir dir;
  InFolder inFolder{dir.path()};
  std::string here;
};

TEST_F(DosDir, ListsTheCurrentFolderInDosColumns) {
  const Listing l = list("");
  // The seven entries are the two dot entries, four files and sub; sorting ignores case, which
  // puts B between a and longer_name.
  ASSERT_EQ(l.lines.size(), 3u + 7u + 2u);
  EXPECT_EQ(l.lines[0], "");
  EXPECT_EQ(l.lines[1], " Directory of " + here);
  EXPECT_EQ(l.lines[2], "");
  EXPECT_EQ(l.lines[3].substr(0, 23), ".            <DIR>     ");
  EXPECT_EQ(l.lines[4].substr(0, 23), "..           <DIR>     ");
  EXPECT_EQ(l.lines[5].substr(0, 23), "a        bin       100 ");
  EXPECT_EQ(l.lines[6].substr(0, 23), "B        BIN         3 ");
  // A name too long for the 12 columns keeps 11 characters and a ~, and the full name follows the
  // time.
  EXPECT_EQ(l.lines[7].substr(0, 23), "longer_name~         1 ");
  EXPECT_EQ(l.lines[7].substr(39), " longer_name.image");
  EXPECT_EQ(l.lines[8].substr(0, 23), "readme   txt         1 ");
  EXPECT_EQ(l.lines[9].substr(0, 23), "sub          <DIR>     ");
  // Date and time as DOS shows them: mm-dd-yy, then the hour and a or p.
  EXPECT_EQ(l.lines[5].size(), 39u);
  // The date begins at column 23, so its first dash is at 25. The values depend on when the test
  // runs, so just their form is checked.
  EXPECT_EQ(l.lines[5][25], '-');
  EXPECT_TRUE(l.lines[5].back() == 'a' || l.lines[5].back() == 'p');
  // Folders and dot entries count as files but add no bytes: 100 + 3 + 1 + 1 is 105, and inner.hex
  // in sub is not included.
  EXPECT_EQ(l.lines[10], "        7 File(s)            105 bytes");
  EXPECT_NE(l.lines[11].find(" bytes free"), std::string::npos);
}

TEST_F(DosDir, WildcardsIgnoreCaseAndANameWithoutDotTakesAnyExtension) {
  struct Case {
    const char* text;
    std::vector<std::string> shown;
  };
  // A name that is a folder lists its contents, with or without a closing slash, while README
  // stands for README with any extension. Slash and backslash both separate folders.
  const Case cases[] = {
      {"*.BIN", {"a        bin", "B        BIN"}},
      {"?.bin", {"a        bin", "B        BIN"}},
      {"read*", {"readme   txt"}},
      {"README", {"readme   txt"}},
      {"sub", {".           ", "..          ", "inner    hex"}},
      {"sub/*.HEX", {"inner    hex"}},
      {"./sub/", {".           ", "..          ", "inner    hex"}},
      {"sub\\*.HEX", {"inner    hex"}},
      {".\\sub\\", {".           ", "..          ", "inner    hex"}},
      {"sub\\..\\sub\\INNER.*", {"inner    hex"}},
      // A name without a dot matches a pattern that has one as if it ended in a dot.
      {"NOTES.*", {"notes       "}},
      {"NOTES.", {"notes       "}},
  };
  // Created before the loop for the two NOTES patterns; the other patterns do not match it.
  dir.write("notes", "n");
  for (const Case& c : cases) {
    SCOPED_TRACE(c.text);
    EXPECT_EQ(names(list(c.text)), c.shown);
  }
  EXPECT_EQ(list("sub").lines[1], " Directory of " + here + "/sub");
  // A lone backslash is the root of the file system.
  EXPECT_EQ(list("\\").lines[1], " Directory of /");
}

TEST_F(DosDir, AnswersWithDosMessages) {
  struct Case {
    const char* text;
    std::vector<std::string> lines;
  };
  // Drive letters are refused, C: included. A missing folder gives its message without a header,
  // whereas a folder without a match prints the header first and then File not found.
  const Case cases[] = {
      {"A:", {"Invalid drive"}},
      {"c:*.bin", {"Invalid drive"}},
      {"C:\\", {"Invalid drive"}},
      {"nope\\*.bin", {"Path not found"}},
      {"/X", {"Invalid switch - /X"}},
      {"a.bin b.bin", {"Too many parameters - b.bin"}},
      {"nope/*.bin", {"Path not found"}},
      {"nope/", {"Path not found"}},
      {"*.zip", {"", " Directory of " + here, "", "File not found"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.text);
    EXPECT_EQ(list(c.text).lines, c.lines);
  }
}

// Names on disk are UTF-8; the screen is code page 437. A name that is no UTF-8 was most likely
// written in code page 437 and shows as it is; a typed pattern finds either.
TEST_F(DosDir, Utf8NamesShowInCodePage437) {
  std::filesystem::create_directory(dir.file("names"));
  dir.write("names/\xc3\xa9t\xc3\xa9.bin", "");  // "été.bin"
  dir.write("names/\xe2\x82\xac.txt", "");        // "€": no glyph
  dir.write("names/\x82raw.bin", "");
  std::filesystem::create_directory(dir.file("names/\xce\x98"));  // "Θ"
  // In code page 437 é is 82h and Θ is E9h, so "été" shows as 82h t 82h. The pattern 82h* finds
  // that name and also the one stored with a raw 82h byte.
  const struct {
    const char* text;
    std::vector<std::string> shown;
  } cases[] = {
      {"names/*.*", {".           ", "..          ", "\x82raw     bin", "\x82t\x82      bin", "\xe9           ", "?        txt"}},
      {"names/\x82*", {"\x82raw     bin", "\x82t\x82      bin"}},
      {"names/\xe9", {".           ", "..          "}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.text);
    EXPECT_EQ(names(list(c.text)), c.shown);
  }
  // The typed E9h opens a folder whose name on disk is the two bytes CE 98, and the header shows
  // it as E9h again.
  EXPECT_EQ(list("names/\xe9").lines[1], " Directory of " + here + "/names/\xe9");
  EXPECT_EQ(list("names /W").lines[3], "[.]             [..]            \x82raw     bin    \x82t\x82      bin    [\xe9]");
}

TEST_F(DosDir, WideListsSeveralNamesPerLine) {
  const Listing l = list("/w");
  ASSERT_EQ(l.lines.size(), 3u + 2u + 2u);
  // Entries take steps of 16 columns. After four of them the next starts at column 64, where the
  // 17 characters of longer_name.image would reach 81, so it moves to the next line and takes two
  // steps there.
  EXPECT_EQ(l.lines[3], "[.]             [..]            a        bin    B        BIN");
  EXPECT_EQ(l.lines[4], "longer_name.image               readme   txt    [sub]");
  EXPECT_EQ(list("*.bin /W").lines[3], "a        bin    B        BIN");
}

TEST_F(DosDir, PausePerScreen) {
  const Listing l = list("/P", 4);
  EXPECT_EQ(l.waits, 2);
  EXPECT_EQ(l.lines[4], "Press any key to continue . . .");
  EXPECT_EQ(l.lines[9], "Press any key to continue . . .");
  EXPECT_EQ(list("", 4).waits, 0);
}

// Names a DOS disk could not hold: control bytes, and names longer than the name columns. The
// size, date and time keep their columns, nothing raw reaches the screen, no line runs past 79.
TEST_F(DosDir, OddNamesKeepTheColumns) {
  const std::string longName(60, 'n');
  struct Case {
    std::string name;
    std::string field;  // the first 12 columns
    std::string after;  // what follows the time
  };
  // A control byte becomes one ?, so the columns hold. Twelve characters just fit and are not
  // repeated. For the longest name, 39 columns, a blank, 38 characters and a ~ make 79.
  const Case cases[] = {
      {"tab\there", "tab?here    ", ""},
      {"new\nline.bin", "new?line bin", ""},
      {"\x1b]2;x\x07", "?]2;x?      ", ""},
      {"twelve_chars", "twelve_chars", ""},
      {"thirteen_char", "thirteen_ch~", " thirteen_char"},
      {longName, "nnnnnnnnnnn~", " " + longName.substr(0, 38) + "~"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.field);
    TempDir odd;
    // The unnamed stream closes at the end of the statement, so the five bytes are on disk before
    // the listing reads the size.
    std::ofstream(odd.file(c.name)) << "12345";
    const Listing l = list(odd.path() + "/");
    ASSERT_EQ(l.lines.size(), 3u + 3u + 2u);
    const std::string& line = l.lines[5];
    EXPECT_EQ(line.substr(0, 12), c.field);
    EXPECT_EQ(line.substr(12, 10), "         5");
    EXPECT_EQ(line[25], '-');
    EXPECT_TRUE(line[38] == 'a' || line[38] == 'p') << line;
    EXPECT_EQ(line.substr(39), c.after);
    for (const std::string& shown : {line, list(odd.path() + " /W").lines[3]}) {
      EXPECT_LE(shown.size(), 79u);
      // Where char is signed, bytes from 80h up would compare as negative without the cast.
      for (const char ch : shown) EXPECT_GE(static_cast<unsigned char>(ch), 0x20) << shown;
    }
  }
}

// A folder path wider than the screen takes two rows, and the page holds one row less.
TEST_F(DosDir, PauseCountsTheRowsOfALongPath) {
  const std::string deep(90, 'd');
  std::filesystem::create_directory(dir.file(deep));
  // The blank line, two rows of path and another blank line fill the page of four, so the pause
  // comes before File not found. Counted as one row, the path would leave room for that message
  // and there would be no pause.
  const Listing l = list(deep + "/*.x /P", 4);
  EXPECT_EQ(l.waits, 1);
  ASSERT_EQ(l.lines.size(), 5u);
  EXPECT_EQ(l.lines[3], "Press any key to continue . . .");
  EXPECT_EQ(l.lines[4], "File not found");
}

TEST_F(DosDir, ShellTextIsOnlyEverAFileNamePattern) {
  for (const char* text : {"; touch x", "$(touch y)", "`touch z`", "a;touch${IFS}w", "|touch v", "&&touch u"}) {
    SCOPED_TRACE(text);
    const Listing l = list(text);
    ASSERT_FALSE(l.lines.empty());
    const std::string& last = l.lines.back();
    // Which answer comes depends on how the text splits: a blank starts a second parameter, and a
    // slash would name a folder.
    EXPECT_TRUE(last == "File not found" || last.rfind("Too many parameters", 0) == 0 || last == "Path not found") << last;
  }
  // A shell would have created these in the current folder, which is dir; "y)" and "z`" cover a
  // text split at its blanks.
  for (const char* made : {"x", "y", "z", "w", "v", "u", "y)", "z`"}) EXPECT_FALSE(dir.exists(made)) << made;
}

TEST(DirCommand, PromptsListsAndReturnsOnEsc) {
  BufferRig rig;
  rig.dir.write("a.bin", "x");
  rig.terminal.then([](const TextScreen& s) {
    const std::vector<std::string> rows = screen_rows(s);
    EXPECT_EQ(rows[0], "DIR command format is :");
    EXPECT_EQ(rows[1], "     [d:][path][filename][.ext][/P][/W]");
    EXPECT_EQ(rows[2], "  or press <ESC> to return to main menu");
    EXPECT_EQ(rows[3], "");
    EXPECT_EQ(rows[4], "-");
  });
  rig.terminal.keys("*.BIN\r").then([](const TextScreen& s) {
    const std::vector<std::string> rows = screen_rows(s);
    EXPECT_EQ(rows[4], "-*.BIN");
    EXPECT_EQ(rows[8].substr(0, 23), "a        bin         1 ");
    EXPECT_EQ(rows[9], "        1 File(s)              1 bytes");
    EXPECT_EQ(rows[12], "-");
  });
  // The input line takes 63 characters. The 64th q is refused with a beep, the one counted at the
  // end, and the text on the screen stays at 63.
  rig.terminal.keys(std::string(64, 'q')).then([](const TextScreen& s) {
    EXPECT_EQ(screen_rows(s)[12], "-" + std::string(63, 'q').substr(0, 79));
  });
  rig.terminal.esc();
  EXPECT_TRUE(rig.run(dir_command));
  EXPECT_EQ(rig.terminal.beeps(), 1);
}

}  // namespace
