// SPDX-License-Identifier: GPL-3.0-or-later
#include "buffer/buffer_editor.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "buffer/buffer_commands.h"
#include "buffer_rig.h"

namespace {

// Drives the buffer editor through a scripted terminal and checks what it prints and what it
// leaves in memory. Keys and screen checks share one queue, so a check sees the screen as it
// stands at its place between the keys; a Q line ends the script so that the command returns by
// itself. output_after cuts the answer to one command out of the screen, and labels_of reduces
// dump rows to their addresses for comparison with dump_labels. parse_edit_line is tested on its
// own, without a screen.
const std::string errorRow = "Error. Use H or ? to get command syntax";

// What the editor printed after the last prompt line "-<command>", up to the next prompt, blank
// rows left out.
std::vector<std::string> output_after(const TextScreen& s, const std::string& command) {
  const std::vector<std::string> rows = screen_rows(s);
  std::string prompt = "-" + command;
  // The rows come with their trailing blanks cut, so the prompt has to lose its own to match; the
  // leading dash keeps it from becoming empty.
  prompt.erase(prompt.find_last_not_of(' ') + 1);
  std::vector<std::string> out;
  // A later match overwrites an earlier one, so with D typed twice the answer to the second D is
  // taken.
  int start = -1;
  for (int r = 0; r < TextScreen::rows; ++r)
    if (rows[size_t(r)] == prompt) start = r;
  // A missing prompt yields a row of its own, so it cannot pass for a command that printed
  // nothing.
  if (start < 0) return {"(no prompt line " + command + ")"};
  for (size_t r = size_t(start) + 1; r < rows.size() && rows[r].rfind('-', 0) != 0; ++r)
    if (!rows[r].empty()) out.push_back(rows[r]);
  return out;
}

std::vector<std::string> dump_labels(uint32_t first, int count) {
  std::vector<std::string> labels;
  for (int i = 0; i < count; ++i) {
    char label[8];
    // A row covers 16 bytes: first 0x100 with count 9 gives 00100 to 00180.
    std::snprintf(label, sizeof label, "%05X", first + uint32_t(i) * 16);
    labels.push_back(label);
  }
  return labels;
}

// An error message is cut to "Error" here, which equals no address, so a refused dump fails the
// comparison as well.
std::vector<std::string> labels_of(const std::vector<std::string>& rows) {
  std::vector<std::string> labels;
  for (const std::string& row : rows) labels.push_back(row.substr(0, 5));
  return labels;
}

// Types the lines before, then the command, and hands back what the command printed.
std::vector<std::string> editor_output(BufferRig& rig, const std::vector<std::string>& before, const std::string& command) {
  std::vector<std::string> out;
  for (const std::string& line : before) rig.terminal.keys(line).enter();
  // The lambda fills out while run plays the keys, so out is empty until then. It stands before
  // the Q line to catch the screen while the editor is still open.
  rig.terminal.keys(command).enter().then([&](const TextScreen& s) { out = output_after(s, command); });
  rig.terminal.keys("Q\r");
  EXPECT_TRUE(rig.run(buffer_editor_command));
  return out;
}

// One line and the state expected after parsing it. The result is 0 for a blank line, 1 for a
// letter alone, 2 with a first address, 3 with both and -1 for a malformed line; letter, first and
// second are checked on failure too.
struct ParseCase {
  const char* line;
  int16_t result;
  char letter;
  uint32_t first;
  uint32_t second;
};

TEST(ParseEditLine, LettersAddressesAndSeparators) {
  // The values '-', 1 and 2 mean "left as it was". An empty first address reads as 0 ("D ,5"), and
  // of more than eight digits the last eight remain: 123456789 becomes 0x23456789. "D 10F,100" is
  // refused for its order although both addresses have been stored.
  const ParseCase cases[] = {
      {"", 0, '-', 1, 2},
      {" \t ", 0, '-', 1, 2},
      {"D", 1, 'D', 1, 2},
      {"  d  ", 1, 'd', 1, 2},
      {"D100", 2, 'D', 0x100, 2},
      {"E 1ffff", 2, 'E', 0x1ffff, 2},
      {"D 100,", 2, 'D', 0x100, 2},
      {"D 100, 10F", 3, 'D', 0x100, 0x10f},
      {"D\t100\t10F", 3, 'D', 0x100, 0x10f},
      {"D 100.10F  ", 3, 'D', 0x100, 0x10f},
      {"D ,5", 3, 'D', 0, 5},
      {"D 123456789", 2, 'D', 0x23456789, 2},
      {"D 100 ,10F", -1, 'D', 0x100, 0},
      {"D 100;10F", -1, 'D', 0x100, 2},
      {"D 10F,100", -1, 'D', 0x10f, 0x100},
      {"D 100,10F Z", -1, 'D', 0x100, 0x10f},
      {"Dz", -1, 'D', 0, 2},
  };
  for (const ParseCase& c : cases) {
    SCOPED_TRACE(c.line);
    // These start values are not zero, so that an argument left alone can be told from one set to
    // 0.
    char letter = '-';
    uint32_t first = 1;
    uint32_t second = 2;
    EXPECT_EQ(parse_edit_line(c.line, letter, first, second), c.result);
    EXPECT_EQ(letter, c.letter);
    EXPECT_EQ(first, c.first);
    EXPECT_EQ(second, c.second);
  }
}

// The lines in before are typed first, to move the place where a bare D goes on. With lines at 0,
// firstLine is not looked at.
struct DumpCase {
  uint16_t sizeIndex;
  std::vector<std::string> before;
  std::string command;
  uint32_t firstLine;
  int lines;  // 0: the error message
};

TEST(BufferEditor, DumpRangesAndWhereTheNextDumpGoesOn) {
  // A D without an end shows 0x80 bytes from the given address, in whole rows: 105 reaches 184,
  // which is nine rows from 00100, and the next D starts at 185, in row 00180. Past the end of the
  // buffer a dump stops, as 1FFF5 does after one row, and the next one starts at 0. An end equal
  // to the start is an error.
  const DumpCase cases[] = {
      {0, {}, "D", 0x0, 8},
      {0, {"D"}, "D", 0x80, 8},
      {0, {}, "D 105", 0x100, 9},
      {0, {"D 105"}, "D", 0x180, 9},
      {0, {}, "D 100,10F", 0x100, 1},
      {0, {}, "D 100 10F", 0x100, 1},
      {0, {}, "D 100.10F", 0x100, 1},
      {0, {}, "D100,10F", 0x100, 1},
      {0, {}, "d 100, 10f", 0x100, 1},
      {0, {}, "  D ,5", 0x0, 1},
      {0, {}, "D 100,", 0x100, 8},
      {0, {}, "D 100000FF80", 0xff80, 8},
      {1, {}, "D 1FF80,1FFFF", 0x1ff80, 8},
      {1, {"D 1FF80,1FFFF"}, "D", 0x0, 8},
      {1, {"D 1FF80"}, "D", 0x0, 8},
      {0, {"D FF80"}, "D", 0x0, 8},
      {1, {}, "D 1FFF5", 0x1fff0, 1},
      {0, {}, "D FFF0,FFFF", 0xfff0, 1},
      {0, {}, "D 100,100", 0, 0},
      {0, {}, "D 100 ,10F", 0, 0},
      {0, {}, "D 1Z", 0, 0},
      {0, {}, "D 100,10F x", 0, 0},
      {0, {}, "D 200,100", 0, 0},
      {1, {}, "D 20000", 0, 0},
      {1, {}, "D 0,20000", 0, 0},
      {0, {}, "D 10000", 0, 0},
      {0, {}, "E 10000", 0, 0},
      {1, {}, "E 20000", 0, 0},
      {0, {}, "E", 0, 0},
      {0, {}, "E 1,2", 0, 0},
      {0, {}, "X", 0, 0},
      {0, {}, "n", 0, 0},
      {0, {}, "Z 100", 0, 0},
  };
  for (const DumpCase& c : cases) {
    SCOPED_TRACE(c.command);
    // Each case gets a new rig and a new run, and a bare D starts at 0 again whatever the case
    // before has dumped.
    BufferRig rig(c.sizeIndex);
    const std::vector<std::string> out = editor_output(rig, c.before, c.command);
    if (c.lines == 0)
      EXPECT_EQ(out, std::vector<std::string>{errorRow});
    else
      EXPECT_EQ(labels_of(out), dump_labels(c.firstLine, c.lines));
  }
}

// "Comma(,) may be replaced by blank, dot or TAB": typed keys as they reach the command line, and
// the line as it is echoed (a TAB to the next multiple of eight columns).
TEST(BufferEditor, TheHelpTextsFourSeparators) {
  // The prompt's dash counts as a column: "-D" is 2 wide, so a TAB adds six blanks up to column 8,
  // and "-D 100" is 6 wide, so it adds two.
  const struct {
    const char* typed;
    const char* echoed;
  } cases[] = {
      {"D 100,10F", "D 100,10F"},
      {"D 100 10F", "D 100 10F"},
      {"D 100.10F", "D 100.10F"},
      {"D 100\t10F", "D 100  10F"},
      {"D\t100\t10F", "D      100     10F"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.echoed);
    BufferRig rig;
    std::vector<std::string> out;
    // editor_output does not fit here, since it looks for the line as typed, while a TAB is on the
    // screen as blanks.
    rig.terminal.keys(c.typed).enter().then([&](const TextScreen& s) { out = output_after(s, c.echoed); });
    rig.terminal.keys("Q\r");
    ASSERT_TRUE(rig.run(buffer_editor_command));
    EXPECT_EQ(labels_of(out), dump_labels(0x100, 1));
  }
}

// N passes silently when something follows it; a bare n is among the errors of the dump table.
TEST(BufferEditor, SilentLines) {
  for (const char* line : {"", "   ", "n abc", "N12"}) {
    SCOPED_TRACE(line);
    BufferRig rig;
    EXPECT_EQ(editor_output(rig, {}, line), std::vector<std::string>{});
  }
}

// The range covers two bytes, yet the full row of 16 is printed. 20h and 7Eh appear as themselves,
// while 00, 7F, 80 and FF become dots.
TEST(BufferEditor, DumpLineShowsHexAndPrintableCharacters) {
  BufferRig rig;
  const uint8_t bytes[16] = {'A', 'B', 'C', 'D', 'E', 'F', 'G', 'H', 0x00, 0x7f, 0x80, 0xff, 0x20, 0x7e, 'a', 'z'};
  for (uint32_t i = 0; i < 16; ++i) rig.buffer.buffer_at(0x100 + i) = bytes[i];
  EXPECT_EQ(editor_output(rig, {}, "D 100,101"),
            std::vector<std::string>{"00100  41 42 43 44 45 46 47 48--00 7F 80 FF 20 7E 61 7A   ABCDEFGH.... ~az"});
}

TEST(BufferEditor, EscStopsADumpAtTheEndOfALineOtherKeysAreDropped) {
  {
    BufferRig rig;
    // The Esc is there before the dump begins, and one row still comes out: the key takes effect
    // after a row, not within it.
    rig.terminal.keys("D\r").typeahead("\x1b");
    std::vector<std::string> out;
    rig.terminal.then([&](const TextScreen& s) { out = output_after(s, "D"); }).keys("Q\r");
    ASSERT_TRUE(rig.run(buffer_editor_command));
    EXPECT_EQ(labels_of(out), dump_labels(0, 1));
  }
  {
    BufferRig rig;
    // The x must be swallowed by the dump. Left over, it would turn the next line into xQ, the
    // editor would not quit and run would return false.
    rig.terminal.keys("D\r").typeahead("x");
    std::vector<std::string> out;
    rig.terminal.then([&](const TextScreen& s) { out = output_after(s, "D"); }).keys("Q\r");
    ASSERT_TRUE(rig.run(buffer_editor_command));
    EXPECT_EQ(labels_of(out), dump_labels(0, 8));
  }
}

TEST(BufferEditor, EntryHelpAndHelpCommand) {
  BufferRig rig;
  const std::vector<std::string> help = {
      "Command syntax",
      "Dump memory     : D[start address[,end endress]]",
      "Enter           : E{start address}",
      "Quit to MENU    : Q",
      "Help command    : H or ?",
      "",
      "  Note: { ... } : Contain must be specified.",
      "        [ ... ] : Contain optional.",
      "  Address limit : 131072 (1FFFF Hex)",
      "        Comma(,) may be replaced by blank, dot or TAB",
  };
  // No key is queued before this check, so it sees what the editor shows on entry: a blank row,
  // ten rows of help, a blank row and the prompt.
  rig.terminal.then([&](const TextScreen& s) {
    const std::vector<std::string> rows = screen_rows(s);
    EXPECT_EQ(rows[0], "");
    EXPECT_EQ(std::vector<std::string>(rows.begin() + 1, rows.begin() + 11), help);
    EXPECT_EQ(rows[11], "");
    EXPECT_EQ(rows[12], "-");
  });
  std::vector<std::string> out;
  // H and Q do their work with an address behind them too, which is not treated as an error.
  rig.terminal.keys("h 100\r").then([&](const TextScreen& s) { out = output_after(s, "h 100"); });
  rig.terminal.keys("Q 123\r");
  EXPECT_TRUE(rig.run(buffer_editor_command));
  std::vector<std::string> shown(help);
  shown.erase(shown.begin() + 5);  // blank rows are left out
  EXPECT_EQ(out, shown);
}

struct EntryCase {
  uint16_t sizeIndex;
  std::string command;
  std::string keys;
  uint32_t address;
  uint8_t value;
  uint32_t untouched;  // this address keeps FFh
};

TEST(BufferEditor, EnterBytes) {
  // Two digits complete a byte and move on without a blank, so the blank in "41 " already skips
  // 0x101. After a single digit the blank closes the byte: "5 6" puts 05 at 0x100 and 06 at 0x101.
  const EntryCase cases[] = {
      {0, "E 100", "41 \r", 0x100, 0x41, 0x101},
      {0, "E 100", "ab\r", 0x100, 0xab, 0x101},
      {0, "E 100", "  5\r", 0x102, 0x05, 0x101},
      {0, "E 100", "5 6\r", 0x101, 0x06, 0x102},
      {0, "E 100", "1G7\r", 0x100, 0x01, 0x102},
      {1, "E 10005", "7\r", 0x10005, 0x07, 0x10006},
      {1, "E 1FFFF", "12", 0x1ffff, 0x12, 0x1fffe},
      {0, "E FFFF", "C3", 0xffff, 0xc3, 0xfffe},
      {0, "E 100", "qx", 0x101, 0xff, 0x100},
      {0, "E 100", "\r", 0x101, 0xff, 0x100},
  };
  for (const EntryCase& c : cases) {
    SCOPED_TRACE(c.command + " keys " + c.keys);
    BufferRig rig(c.sizeIndex);
    // The rig starts with the flag set, so without this the check for a stale checksum would pass
    // by itself.
    rig.checksumStale = false;
    // After the last byte of the buffer the entry ends without waiting for a CR.
    rig.terminal.keys(c.command).enter().keys(c.keys).keys("Q\r");
    ASSERT_TRUE(rig.run(buffer_editor_command));
    EXPECT_EQ(rig.at(c.address), c.value);
    EXPECT_EQ(rig.at(c.untouched), 0xff);
    // This holds for a bare CR as well: entry marks the checksum stale even if no byte was typed.
    EXPECT_TRUE(rig.checksumStale);
    EXPECT_EQ(rig.terminal.pending(), 0u);
  }
}

// The keys trace as ab to 106, a blank that skips 107, c to 108 closed by a blank, another blank
// that skips 109, and 1 to 10A. A new row starts at 108 because entry rows break at multiples of
// eight.
TEST(BufferEditor, EntryScreenShowsEachByteInSevenColumnsEchoedInUpperCase) {
  BufferRig rig;
  std::vector<std::string> out;
  rig.terminal.keys("E 106\r").keys("ab c  1\r").then([&](const TextScreen& s) { out = output_after(s, "E 106"); });
  rig.terminal.keys("Q\r");
  ASSERT_TRUE(rig.run(buffer_editor_command));
  EXPECT_EQ(out, (std::vector<std::string>{"00106  FF-AB  FF-", "00108  FF-C   FF-    FF-1"}));
  const uint8_t after[] = {0xab, 0xff, 0x0c, 0xff, 0x01, 0xff};
  for (uint32_t i = 0; i < 6; ++i) EXPECT_EQ(rig.at(0x106 + i), after[i]) << i;
}

// A dump only reads, so the checksum stays valid; the lower-case q shows that the letter's case
// does not matter for quitting.
TEST(BufferEditor, QuitAndNoChecksumChangeForDumps) {
  BufferRig rig;
  rig.checksumStale = false;
  rig.terminal.keys("D\rq\r");
  EXPECT_TRUE(rig.run(buffer_editor_command));
  EXPECT_FALSE(rig.checksumStale);
  EXPECT_EQ(rig.terminal.pending(), 0u);
}

}  // namespace
