// SPDX-License-Identifier: GPL-3.0-or-later
// READ, VERIFY, BLANK CHECK and COMPARE on the simulated programmer.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "operations/chip_commands.h"
#include "operations/chip_passes.h"
#include "support/eprog_fixture.h"

namespace {

// Runs the commands that read chips without programming them, on simulated chips and a buffer
// filled beforehand. The command tests queue their keys and screen checks first, since the command
// takes them while it runs, and some look at flags, buffer or leftover keys after it returns. Two
// tests call the verify or read pass directly on a run they build themselves. Much depends on how
// chip address and buffer index pair up: by plain offset for whole bytes, doubled in the even and
// odd lanes.
TEST(VerifyCommand, ErrorAddressIsTheChipAddressInEveryLane) {
  // A bad byte inside the range, and one on the very last address of a 1-Mbit chip, where a pass
  // that stops one short would say OK.
  struct Case {
    const char* type;
    uint32_t bufferBytes;
    OperationRange range;
    // A chip address, not a buffer index. In the lane-less mode 123h pairs with buffer byte 63h
    // (40h + 123h - 100h), so reporting the index instead would fail.
    uint32_t bad;
    const char* line;
  } cases[] = {
      {"(P)2764", 0x10000, {0x100, 0x1fff, 0x40}, 0x123, " NO.2 -- Error at 123"},
      {"27010", 0x20000, {0, 0x1ffff, 0}, 0x1ffff, " NO.2 -- Error at 1FFFF"},
  };
  const InterleaveMode modes[] = {InterleaveMode::none, InterleaveMode::even, InterleaveMode::odd};
  const char keys[] = {'Y', 'E', 'O'};
  for (const Case& c : cases) {
    for (int m = 0; m < 3; ++m) {
      SCOPED_TRACE(std::string(c.type) + " " + keys[m]);
      SimFixture f(c.bufferBytes);
      f.choose_type("Intel", c.type);
      f.set_gang(3);
      // i * 13 alone repeats every 256 bytes; adding the page number makes byte 0 00h and byte
      // 100h 01h, so an index off by one page shows up.
      for (uint32_t i = 0; i < c.bufferBytes; ++i) f.byte(i) = static_cast<uint8_t>(i * 13 + (i >> 8));
      f.e.range = c.range;
      // Serves only to find each cell's buffer byte in the lane that the key will choose, so modes
      // and keys must stay in step.
      const ChipRun run(f.ops(), modes[m]);
      for (int s = 0; s < 3; ++s) {
        SimChip& chip = f.put_chip(s);
        for (uint32_t a = c.range.chipStart; a <= c.range.chipEnd; ++a) chip.cells()[a] = f.byte(buffer_index(run, a));
      }
      // Flipping a bit makes the cell wrong whatever it held, which a fixed value could not
      // ensure.
      f.ports.chip(1)->cells()[c.bad] ^= 0x10;
      f.terminal.key(keys[m]).then([&](const TextScreen&) {
        EXPECT_EQ(f.text_at(12, 41), "Verifying .....");
        EXPECT_EQ(f.text_at(14, 41), " NO.1 -- OK");
        EXPECT_EQ(f.text_at(15, 41), c.line);
        EXPECT_EQ(f.text_at(16, 41), " NO.3 -- OK");
        EXPECT_EQ(f.text_at(22, 72), "");
        EXPECT_EQ(f.terminal.beeps(), 2);  // the failed line's and the run's
      });
      f.terminal.esc();
      verify_command(f.ops());
    }
  }
}

TEST(BlankCheckCommand, FirstByteThatIsNotErased) {
  // The last row's only programmed byte is the chip's last address.
  struct Case {
    const char* type;
    uint32_t bad;
    const char* line;
  } cases[] = {
      {"2716", 0x5, " NO.2 -- Error at 5"},
      {"27010", 0x1ffff, " NO.2 -- Error at 1FFFF"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.type);
    SimFixture f(0x20000);
    f.choose_type("Intel", c.type);
    f.set_gang(2);
    f.put_chip(1).cells()[c.bad] = 0x00;
    f.terminal.key('Y').then([&](const TextScreen&) {
      EXPECT_EQ(f.text_at(14, 41), " NO.1 -- OK");
      EXPECT_EQ(f.text_at(15, 41), c.line);
    });
    f.terminal.esc();
    blank_check_command(f.ops());
  }
}

// Called directly, the pass leaves its last progress value on the screen. The next step after
// 1F10h would be 2010h, past the end at 1FFFh.
TEST(VerifyPass, ProgressFieldEvery256Addresses) {
  SimFixture f;
  f.choose_type("Intel", "(P)2764");
  f.e.range = OperationRange{0x10, 0x1fff, 0x10};
  ChipRun run(f.ops());
  EXPECT_EQ(verify_pass(run), std::nullopt);
  // The last write: 10h + 1Fh times 256.
  EXPECT_EQ(f.text_at(22, 72), "1F10");
}

TEST(ReadCommand, DemonstrationModeStoresErasedBytesWithoutReadingTheChip) {
  SimFixture f;
  f.choose_type("Intel", "(P)2764");
  // A marker that a real read would bring to buffer byte 103h, where FFh is expected.
  f.put_chip(0).cells()[0x3] = 0x12;
  f.e.flags.DemoMode = true;
  f.driver.set_skip_waits(true);
  std::fill(f.storage.begin(), f.storage.end(), 0x00);
  f.e.range = OperationRange{0, 0xff, 0x100};
  f.terminal.key('Y').then([&](const TextScreen&) {
    EXPECT_EQ(f.text_at(12, 41), "Reading .....");
    EXPECT_EQ(f.text_at(13, 41), " Ok !");
    // 256 bytes of FFh add up to 256 * 255 = FF00h; the rest of the buffer was zeroed and adds
    // nothing.
    EXPECT_EQ(f.text_at(9, 44, 76), "BUFFER   CHECK  SUM: FF00");
  });
  f.terminal.esc();
  read_command(f.ops());
  for (uint32_t i = 0; i < 0x10000; ++i) ASSERT_EQ(f.byte(i), i >= 0x100 && i < 0x200 ? 0xff : 0x00) << i;
}

TEST(ReadCommand, RangePastTheBufferEndLeavesItsBeginning) {
  // 27512 in a 64 KiB buffer from 8000h: chip 0-7FFFh fills 8000h-FFFFh, the rest is passed over.
  SimFixture f;
  f.choose_type("Intel", "27512");
  SimChip& chip = f.put_chip(0);
  // The two halves of the chip differ: cell 0 holds 5Ah and cell 8000h holds DAh, so data from the
  // wrong half is noticed.
  for (uint32_t a = 0; a < 0x10000; ++a) chip.cells()[a] = static_cast<uint8_t>(a ^ (a >> 8) ^ 0x5a);
  std::fill(f.storage.begin(), f.storage.end(), 0xa5);
  // The two Enters keep the chip's start and end, and 8000 becomes the buffer start.
  f.terminal.key('C').enter().enter().keys("8000\r").key('Y').then([&](const TextScreen&) {
    EXPECT_EQ(f.text_at(13, 41), " Ok !");
  });
  f.terminal.esc();
  read_command(f.ops());
  for (uint32_t i = 0; i < 0x8000; ++i) ASSERT_EQ(f.byte(i), 0xa5) << i;
  for (uint32_t a = 0; a < 0x8000; ++a) ASSERT_EQ(f.byte(0x8000 + a), chip.cells()[a]) << a;
  EXPECT_FALSE(f.e.flags.checksumStale);
}

TEST(ReadPass, EvenAndOddLanesLeaveTheOtherLane) {
  for (const InterleaveMode mode : {InterleaveMode::even, InterleaveMode::odd}) {
    SimFixture f;
    f.choose_type("Intel", "2716");
    f.set_gang(4);
    SimChip& chip = f.put_chip(0);
    for (uint32_t a = 0; a < 0x800; ++a) chip.cells()[a] = static_cast<uint8_t>(a * 3);
    std::fill(f.storage.begin(), f.storage.end(), 0xee);
    ChipRun run(f.ops(), mode);
    f.driver.chip_select_socket(0);
    read_pass(run);
    // In the odd lane with n = 5, cell 5 holds 0Fh and lands in buffer byte 0Bh, while 0Ah must
    // keep its EEh.
    const uint32_t lane = mode == InterleaveMode::odd ? 1 : 0;
    for (uint32_t n = 0; n < 0x800; ++n) {
      ASSERT_EQ(f.byte(2 * n + lane), chip.cells()[n]) << n;
      ASSERT_EQ(f.byte(2 * n + 1 - lane), 0xee) << n;
    }
  }
}

struct CompareSetup {
  SimFixture f{0x20000};
  SimChip* chip = nullptr;
  explicit CompareSetup(const char* type = "(P)2764") {
    f.choose_type("Intel", type);
    f.set_gang(8);
    chip = &f.put_chip(0);
  }
};

// The menu line in row 6 is still on the screen, so redrawMenu must stay false.
TEST(CompareCommand, EqualRangeSaysOkWithoutClearingTheScreen) {
  CompareSetup s;
  SimFixture& f = s.f;
  f.put_chip(1).cells()[0x7] = 0x00;  // socket 2 is never compared
  f.e.flags.redrawMenu = false;
  f.terminal.key('Y').then([&](const TextScreen&) {
    EXPECT_EQ(f.text_at(12, 41), "Comparing .....");
    EXPECT_EQ(f.text_at(13, 41), " Ok !");
    EXPECT_EQ(f.text_at(6, 44, 76), "CHIP  STARTING  ADR: 0000");
    EXPECT_EQ(f.terminal.beeps(), 1);
  });
  f.terminal.esc();
  compare_command(f.ops());
  EXPECT_FALSE(f.e.flags.redrawMenu);
}

TEST(CompareCommand, OneDifferenceListed) {
  CompareSetup s;
  SimFixture& f = s.f;
  s.chip->cells()[0x5] = 0x3a;
  f.e.flags.redrawMenu = false;
  f.terminal.key('Y').then([&](const TextScreen&) {
    EXPECT_EQ(f.text_at(0, 0, 79), "Error at :");
    EXPECT_EQ(f.text_at(1, 0, 79), "Press <ESC> to terminate display.");
    EXPECT_EQ(f.text_at(2, 0, 79), std::string(33, '-'));
    // row_bytes keeps the trailing blanks that text_at cuts off: the entry is 17 characters long
    // and four blanks must follow it.
    EXPECT_EQ(f.console.screen().row_bytes(3).substr(0, 21), "0005:3A-(0005:FF)    ");
    EXPECT_EQ(f.text_at(4, 0, 79), "");
    EXPECT_EQ(f.text_at(5, 0, 79), "Press any key to back to main menu");
    EXPECT_EQ(f.terminal.beeps(), 2);
  });
  f.terminal.key(' ');
  compare_command(f.ops());
  // The listing wrote over the menu, so it has to be drawn again.
  EXPECT_TRUE(f.e.flags.redrawMenu);
  EXPECT_EQ(f.terminal.pending(), 0u);
}

// Four five-digit entries would take 4 * 19 + 3 * 2 = 82 characters, more than columns 0 to 79
// hold.
TEST(CompareCommand, FourEntriesALineBelow10000hThreeFromThere) {
  // Five-digit entries are wider: three a line once either the chip address or the buffer index
  // reaches 10000h. The second row's indexes stay below 10000h, so only the chip address decides.
  struct Case {
    OperationRange range;
    uint32_t first;
    // Exclusive, unlike the range's chip end. The first case zeroes 14 cells: eight below 10000h
    // fill two rows of four, and six from there fill two rows of three.
    uint32_t end;
    std::vector<std::string> lines;
  } cases[] = {
      {{0, 0x1ffff, 0},
       0xfff8,
       0x10006,
       {"FFF8:00-(FFF8:FF)  FFF9:00-(FFF9:FF)  FFFA:00-(FFFA:FF)  FFFB:00-(FFFB:FF)",
        "FFFC:00-(FFFC:FF)  FFFD:00-(FFFD:FF)  FFFE:00-(FFFE:FF)  FFFF:00-(FFFF:FF)",
        "10000:00-(10000:FF)  10001:00-(10001:FF)  10002:00-(10002:FF)",
        "10003:00-(10003:FF)  10004:00-(10004:FF)  10005:00-(10005:FF)"}},
      {{0xfffe, 0x1ffff, 0x8000},
       0xfffe,
       0x10002,
       {"FFFE:00-(8000:FF)  FFFF:00-(8001:FF)  10000:00-(8002:FF)", "10001:00-(8003:FF)", ""}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.lines[0]);
    CompareSetup s("27010");
    SimFixture& f = s.f;
    f.e.range = c.range;
    for (uint32_t a = c.first; a < c.end; ++a) s.chip->cells()[a] = 0x00;
    f.terminal.key('Y').then([&](const TextScreen&) {
      for (size_t i = 0; i < c.lines.size(); ++i) EXPECT_EQ(f.text_at(3 + int(i), 0, 79), c.lines[i]) << i;
    });
    f.terminal.key(' ');
    compare_command(f.ops());
  }
}

TEST(CompareCommand, EvenLaneShowsTheDoubledIndex) {
  CompareSetup s;
  SimFixture& f = s.f;
  for (uint32_t n = 0; n < 0x2000; ++n) f.byte(2 * n) = 0xff;
  f.byte(0x21) = 0x00;           // odd bytes are not compared
  s.chip->cells()[0x10] = 0x77;  // compared with buffer byte 20h
  f.terminal.key('E').then([&](const TextScreen&) {
    EXPECT_EQ(f.text_at(3, 0, 79), "0010:77-(0020:FF)");
    EXPECT_EQ(f.text_at(4, 0, 79), "");
  });
  f.terminal.key(' ');
  compare_command(f.ops());
}

// The waiting key is looked at after an entry is written, so with Esc the entry for 100h still
// appears and 200h does not. The x is taken and the listing goes on.
TEST(CompareCommand, EscTypedDuringTheListingStopsItAfterTheNextEntry) {
  for (const bool esc : {true, false}) {
    CompareSetup s;
    SimFixture& f = s.f;
    for (uint32_t a : {0x100u, 0x200u, 0x300u}) s.chip->cells()[a] = 0x00;
    f.terminal.key('Y').typeahead(esc ? "\x1b" : "x").then([&](const TextScreen&) {
      const std::string line = f.text_at(3, 0, 79);
      EXPECT_EQ(line, esc ? "0100:00-(0100:FF)" : "0100:00-(0100:FF)  0200:00-(0200:FF)  0300:00-(0300:FF)");
      EXPECT_EQ(f.text_at(5, 0, 79), "Press any key to back to main menu");
    });
    f.terminal.key(' ');
    compare_command(f.ops());
    // Shows that the listing itself took the early key. Left in the queue, that key would have
    // answered the closing prompt and the space would still be pending.
    EXPECT_EQ(f.terminal.pending(), 0u);
  }
}

}  // namespace
