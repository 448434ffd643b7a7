// SPDX-License-Identifier: GPL-3.0-or-later
#include "operations/operation_frame.h"

#include <gtest/gtest.h>

#include <string>

#include "operations/chip_commands.h"
#include "platform/abort.h"
#include "support/eprog_fixture.h"

namespace {

// Runs the six chip commands against a scripted terminal and logged ports, and checks the screen,
// beeps, port writes and range they leave behind. Keys and then-steps are queued first, because a
// command runs to its end inside one call and takes its input from that queue. A then-step sees
// the screen as the keys before it left it. The range, the checksum and its stale flag live in the
// fixture, so one step's result carries into the next.
struct CommandCase {
  const char* name;
  std::optional<OperationResult> (*command)(const OperationContext&);
  const char* title;
  // Also marks the commands that reset the adapter: the ready prompt test expects port writes just
  // where this is not 0.
  int beepsAfterRangesAndOtherKey;  // BLANK CHECK, PROGRAM and VERIFY beep after C and other keys
};

const CommandCase commands[] = {
    {"blank check", blank_check_command, "   BLANK CHECK :", 2},
    {"program", program_command, "   PROGRAM :", 2},
    {"auto", auto_command, "   AUTO :", 0},
    {"read", read_command, "   READ :", 0},
    {"verify", verify_command, "   VERIFY :", 2},
    {"compare", compare_command, "   COMPARE :", 0},
};

// The range box's four lines, without the frame.
std::string box_line(const EprogFixture& f, int row) { return f.text_at(row, 44, 76); }

TEST(OperationFrame, WithoutATypeEveryOperationSaysSoAndLeavesTheAdapterAlone) {
  for (const auto& c : commands) {
    EprogFixture f;
    f.ports.clear_log();
    f.terminal.then([&](const TextScreen&) {
      EXPECT_EQ(f.text_at(4, 45, 60).substr(0, std::string(c.title).size()), c.title) << c.name;
      EXPECT_EQ(f.text_at(10, 41), " Type not selected !") << c.name;
      EXPECT_EQ(f.text_at(12, 41), "    Press any key to quit.") << c.name;
    });
    // At the ready prompt Y would start a run; here it dismisses the message, and the empty log
    // confirms that nothing ran.
    f.terminal.key('Y');
    c.command(f.ops());
    EXPECT_EQ(f.terminal.beeps(), 1) << c.name;
    EXPECT_TRUE(f.ports.log().empty()) << c.name;
    EXPECT_EQ(f.text_at(10, 40, 79), "") << c.name;
    EXPECT_EQ(f.text_at(4, 40, 79), "") << c.name;
  }
}

TEST(OperationFrame, RangeBoxOfA2716WithAnUntouchedBuffer) {
  EprogFixture f;
  f.choose_type("Intel", "2716");
  f.terminal.then([&](const TextScreen&) {
    EXPECT_EQ(box_line(f, 6), "CHIP  STARTING  ADR: 0000");
    EXPECT_EQ(box_line(f, 7), "CHIP    END     ADR: 07FF");
    EXPECT_EQ(box_line(f, 8), "BUFFER STARTING ADR: 0000");
    // The untouched buffer holds FFh and the sum keeps 16 bits: 800h bytes of FFh make 7F800h,
    // shown as F800.
    EXPECT_EQ(box_line(f, 9), "BUFFER   CHECK  SUM: F800");
    EXPECT_EQ(f.text_at(11, 41), "Ready (Yes/Even/Odd/C/<ESC>)?");
  });
  f.terminal.esc();
  verify_command(f.ops());
  // Drawing the box stores the sum and clears the flag, so a later draw can reuse it.
  EXPECT_FALSE(f.e.flags.checksumStale);
  EXPECT_EQ(f.e.bufferChecksum, 0xf800);
}

// Four digits is a minimum, not a fixed width: 5h becomes 0005, while 1FFFFh keeps its five
// digits. The return value is the text length without the closing null.
TEST(OperationFrame, PaddedHexShowsAtLeastFourDigits) {
  const struct {
    uint32_t value;
    const char* text;
  } cases[] = {{0x0, "0000"}, {0x5, "0005"}, {0xff, "00FF"}, {0xfff, "0FFF"}, {0x1000, "1000"}, {0x1ffff, "1FFFF"}};
  for (const auto& c : cases) {
    // Room for the eight hex digits of a 32-bit value and the closing null.
    char text[9];
    EXPECT_EQ(padded_hex(c.value, text), static_cast<int>(std::string(c.text).size()));
    EXPECT_STREQ(text, c.text);
  }

  EprogFixture f;
  f.choose_type("Intel", "27010");
  f.e.range = OperationRange{0x5, 0x1ffff, 0xfff};
  show_range_box(f.ops());
  EXPECT_EQ(box_line(f, 6), "CHIP  STARTING  ADR: 0005");
  EXPECT_EQ(box_line(f, 7), "CHIP    END     ADR: 1FFFF");
  EXPECT_EQ(box_line(f, 8), "BUFFER STARTING ADR: 0FFF");
}

// The sum covers as many buffer bytes as the chip range holds, counted from bufferStart. Code that
// changes the buffer or the range has to set the stale flag, or the box goes on showing the old
// sum.
TEST(OperationFrame, ChecksumIsCachedUntilSomethingMarksItStale) {
  EprogFixture f;
  f.choose_type("Intel", "2716");
  // Chip 10h to 10h is one byte, so the sum is buffer byte 20h alone.
  f.e.range = OperationRange{0x10, 0x10, 0x20};
  f.byte(0x20) = 0x3a;
  show_range_box(f.ops());
  EXPECT_EQ(box_line(f, 9), "BUFFER   CHECK  SUM: 003A");
  f.byte(0x20) = 0x01;
  show_range_box(f.ops());
  EXPECT_EQ(box_line(f, 9), "BUFFER   CHECK  SUM: 003A");
  f.e.flags.checksumStale = true;
  // A start one past the end is an empty range: 10h - 11h + 1 = 0 bytes. Had one byte been taken,
  // the box would show 0001.
  f.e.range = OperationRange{0x11, 0x10, 0x20};
  show_range_box(f.ops());
  EXPECT_EQ(box_line(f, 9), "BUFFER   CHECK  SUM: 0000");
}

// The three prompts stand on rows 12 to 14. A refused entry leaves its prompt up and the next row
// empty, which is how these steps tell refusal from acceptance.
TEST(OperationFrame, RangePromptsOfA27256) {
  EprogFixture f;
  f.choose_type("Intel", "27256");
  auto& t = f.terminal;
  t.key('c').then([&](const TextScreen&) { EXPECT_EQ(f.text_at(12, 41), "CHIP  STARTING  ADR:"); });
  // 8000h is one past the last address of a 27256, so it is refused and the start stays 0.
  t.keys("8000\r").then([&](const TextScreen&) {
    EXPECT_EQ(f.text_at(12, 41), "CHIP  STARTING  ADR:");
    EXPECT_EQ(f.e.range.chipStart, 0u);
  });
  t.keys("7FF0\r").then([&](const TextScreen&) { EXPECT_EQ(f.text_at(13, 41), "CHIP    END     ADR:"); });
  // An end below the start just accepted, 7FF0h, is refused as well.
  t.keys("7FE0\r").then([&](const TextScreen&) {
    EXPECT_EQ(f.text_at(13, 41), "CHIP    END     ADR:");
    EXPECT_EQ(f.text_at(14, 41), "");
  });
  // An empty entry keeps the value already there, here the end 7FFFh.
  t.enter().then([&](const TextScreen&) { EXPECT_EQ(f.text_at(14, 41), "BUFFER STARTING ADR:"); });
  // The digits ahead of the stray Z count and give 12h, whereas Z12 further down starts with no
  // digit and is refused.
  t.keys("12Z\r").then([&](const TextScreen&) {
    EXPECT_EQ(f.e.range.chipStart, 0x7ff0u);
    EXPECT_EQ(f.e.range.chipEnd, 0x7fffu);
    EXPECT_EQ(f.e.range.bufferStart, 0x12u);
    EXPECT_EQ(box_line(f, 6), "CHIP  STARTING  ADR: 7FF0");
    EXPECT_EQ(box_line(f, 8), "BUFFER STARTING ADR: 0012");
    EXPECT_EQ(box_line(f, 9), "BUFFER   CHECK  SUM: 0FF0");  // 16 bytes of FFh
    EXPECT_EQ(f.text_at(12, 41), "");
    EXPECT_EQ(f.text_at(14, 41), "");
  });
  // Refused, then ESC before anything was accepted: nothing changes.
  t.key('C').keys("Z12\r").then([&](const TextScreen&) { EXPECT_EQ(f.text_at(12, 41), "CHIP  STARTING  ADR:"); });
  t.esc().then([&](const TextScreen&) {
    EXPECT_EQ(f.e.range.chipStart, 0x7ff0u);
    EXPECT_FALSE(f.e.flags.checksumStale);
  });
  // ESC at the end prompt keeps the start just accepted, and the box sums the new range.
  t.key('C').keys("7FFE\r").esc().then([&](const TextScreen&) {
    EXPECT_EQ(f.e.range.chipStart, 0x7ffeu);
    EXPECT_EQ(f.e.range.chipEnd, 0x7fffu);
    EXPECT_EQ(box_line(f, 6), "CHIP  STARTING  ADR: 7FFE");
    EXPECT_EQ(box_line(f, 9), "BUFFER   CHECK  SUM: 01FE");
    EXPECT_EQ(f.text_at(13, 41), "");
  });
  t.esc();
  read_command(f.ops());
  // A key left over would mean that the command ended before the script did.
  EXPECT_EQ(f.terminal.pending(), 0u);
}

TEST(OperationFrame, ReadyPromptReactionsOfEachOperation) {
  for (const auto& c : commands) {
    EprogFixture f;
    f.choose_type("Intel", "2716");
    // C with ESC at once, an unknown key, an arrow key, then ESC.
    f.terminal.key('C').esc().key('Z').extended(72).then([&](const TextScreen&) {
      EXPECT_EQ(f.text_at(11, 41), std::string(c.command == blank_check_command ? "Ready to check (Y/C/<ESC>)?"
                                                                                  : "Ready (Yes/Even/Odd/C/<ESC>)?"))
          << c.name;
    });
    f.terminal.esc();
    f.ports.clear_log();
    c.command(f.ops());
    // C and Z give one beep each and the arrow key none. The fixture is new for each command, so
    // the count starts at 0.
    EXPECT_EQ(f.terminal.beeps(), c.beepsAfterRangesAndOtherKey) << c.name;
    const bool resets = c.beepsAfterRangesAndOtherKey != 0;
    EXPECT_EQ(f.ports.log().empty(), !resets) << c.name;
    EXPECT_EQ(f.terminal.pending(), 0u) << c.name;
  }
}

// The key for the even lane counts as unknown here: it beeps and starts no run, so row 12 stays
// empty until y.
TEST(OperationFrame, BlankCheckTakesNoLaneKeys) {
  EprogFixture f;
  f.choose_type("Intel", "2716");
  // This fixture's ports answer with an unchanging level, so a real wait for the timebase would
  // end in the stall message.
  f.driver.set_skip_waits(true);
  f.terminal.key('e').then([&](const TextScreen&) {
    EXPECT_EQ(f.text_at(12, 41), "");
    EXPECT_EQ(f.terminal.beeps(), 1);
  });
  f.terminal.key('y').then([&](const TextScreen&) {
    EXPECT_EQ(f.text_at(12, 41), "Blank checking .....");
    EXPECT_EQ(f.text_at(14, 41), " NO.1 -- OK");
  });
  f.terminal.esc();
  blank_check_command(f.ops());
}

}  // namespace

namespace {

TEST(OperationFrame, StalledTimebaseSwitchesOffAndReturnsToTheReadyPrompt) {
  // Every status read gives the same level: the card's timebase is not clocking.
  EprogFixture f;
  f.choose_type("Intel", "2716");
  const uint16_t base = f.e.flags.ioBase;
  // Taken before the run, so that the later comparison shows the supply back at its idle value.
  const int idleSupply = f.ports.last_write(base + 4);
  f.terminal.key('Y').then([&](const TextScreen&) {
    EXPECT_EQ(f.text_at(22, 41), " [ Timebase not answering ! ]");
    EXPECT_EQ(f.text_at(11, 41), "Ready (Yes/Even/Odd/C/<ESC>)?");
    EXPECT_EQ(f.text_at(14, 41), "");
    EXPECT_EQ(f.ports.last_write(base + 4), idleSupply);
    const auto lines = f.ports.log_text(false);
    ASSERT_FALSE(lines.empty());
    EXPECT_EQ(lines.back(), "out 286 0f");  // the last write of the reset: routing idle
  });
  f.terminal.esc();
  verify_command(f.ops());
  EXPECT_EQ(f.terminal.beeps(), 1);
}

TEST(OperationFrame, AbortInTheMiddleOfAPassIsLeftToTheTopLevel) {
  EprogFixture f;
  f.choose_type("Intel", "2716");
  f.driver.set_skip_waits(true);
  f.ports.set_read_script([](uint16_t, uint64_t) -> uint8_t {
    request_abort(2);
    return 0xff;
  });
  // If the command swallowed the abort, ESC would let it return normally and EXPECT_THROW would
  // report that.
  f.terminal.key('Y').esc();
  EXPECT_THROW(verify_command(f.ops()), ProgramAbort);
  // The request is held outside the fixture, so without this it would reach later tests in the
  // same process.
  clear_abort();
}

}  // namespace
