// READ, VERIFY, BLANK CHECK and COMPARE on the simulated programmer.
#include <gtest/gtest.h>

#include <string>

#include "operations/chip_commands.h"
#include "operations/chip_passes.h"
#include "support/eprog_fixture.h"

namespace {

TEST(VerifyCommand, ErrorAddressIsTheChipAddressInEveryLane) {
  const InterleaveMode modes[] = {InterleaveMode::none, InterleaveMode::even, InterleaveMode::odd};
  const char keys[] = {'Y', 'E', 'O'};
  for (int m = 0; m < 3; ++m) {
    SimFixture f;
    f.choose_type("Intel", "(P)2764");
    f.set_gang(3);
    for (uint32_t i = 0; i < 0x10000; ++i) f.byte(i) = static_cast<uint8_t>(i * 13 + (i >> 8));
    f.e.range = OperationRange{0x100, 0x1fff, 0x40};
    const ChipRun run(f.ops(), modes[m]);
    for (int s = 0; s < 3; ++s) {
      SimChip& chip = f.put_chip(s);
      for (uint32_t a = 0x100; a < 0x2000; ++a) chip.cells()[a] = f.byte(buffer_index(run, a));
    }
    f.ports.chip(1)->cells()[0x123] ^= 0x10;
    f.terminal.key(keys[m]).then([&](const TextScreen&) {
      EXPECT_EQ(f.text_at(12, 41), "Verifying .....") << keys[m];
      EXPECT_EQ(f.text_at(14, 41), " NO.1 -- OK") << keys[m];
      EXPECT_EQ(f.text_at(15, 41), " NO.2 -- Error at 123") << keys[m];
      EXPECT_EQ(f.text_at(16, 41), " NO.3 -- OK") << keys[m];
      EXPECT_EQ(f.text_at(22, 72), "") << keys[m];
      EXPECT_EQ(f.terminal.beeps(), 2) << keys[m];  // the failed line's and the run's
    });
    f.terminal.esc();
    verify_command(f.ops());
  }
}

TEST(BlankCheckCommand, FirstByteThatIsNotErased) {
  SimFixture f;
  f.choose_type("Intel", "2716");
  f.set_gang(2);
  f.put_chip(1).cells()[0x5] = 0x00;
  f.terminal.key('Y').then([&](const TextScreen&) {
    EXPECT_EQ(f.text_at(14, 41), " NO.1 -- OK");
    EXPECT_EQ(f.text_at(15, 41), " NO.2 -- Error at 5");
  });
  f.terminal.esc();
  blank_check_command(f.ops());
}

TEST(VerifyPass, ProgressFieldEvery256Addresses) {
  SimFixture f;
  f.choose_type("Intel", "(P)2764");
  f.e.range = OperationRange{0x10, 0x1fff, 0x10};
  ChipRun run(f.ops());
  uint32_t errorAddress = 0;
  EXPECT_EQ(verify_pass(run, errorAddress), 0);
  // The last write: 10h + 1Fh times 256.
  EXPECT_EQ(f.text_at(22, 72), "1F10");
}

TEST(ReadCommand, DemonstrationModeStoresErasedBytesWithoutReadingTheChip) {
  SimFixture f;
  f.choose_type("Intel", "(P)2764");
  f.put_chip(0).cells()[0x3] = 0x12;
  f.e.flags.DemoMode = true;
  f.driver.set_skip_waits(true);
  std::fill(f.storage.begin(), f.storage.end(), 0x00);
  f.e.range = OperationRange{0, 0xff, 0x100};
  f.terminal.key('Y').then([&](const TextScreen&) {
    EXPECT_EQ(f.text_at(12, 41), "Reading .....");
    EXPECT_EQ(f.text_at(13, 41), " Ok !");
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
  for (uint32_t a = 0; a < 0x10000; ++a) chip.cells()[a] = static_cast<uint8_t>(a ^ (a >> 8) ^ 0x5a);
  std::fill(f.storage.begin(), f.storage.end(), 0xa5);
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
    EXPECT_EQ(f.console.screen().row_bytes(3).substr(0, 21), "0005:3A-(0005:FF)    ");
    EXPECT_EQ(f.text_at(4, 0, 79), "");
    EXPECT_EQ(f.text_at(5, 0, 79), "Press any key to back to main menu");
    EXPECT_EQ(f.terminal.beeps(), 2);
  });
  f.terminal.key(' ');
  compare_command(f.ops());
  EXPECT_TRUE(f.e.flags.redrawMenu);
  EXPECT_EQ(f.terminal.pending(), 0u);
}

TEST(CompareCommand, FourEntriesALineBelow10000hThreeFromThere) {
  CompareSetup s("27010");
  SimFixture& f = s.f;
  for (uint32_t a = 0xfff8; a < 0x10006; ++a) s.chip->cells()[a] = 0x00;
  f.terminal.key('Y').then([&](const TextScreen&) {
    EXPECT_EQ(f.text_at(3, 0, 79), "FFF8:00-(FFF8:FF)  FFF9:00-(FFF9:FF)  FFFA:00-(FFFA:FF)  FFFB:00-(FFFB:FF)");
    EXPECT_EQ(f.text_at(4, 0, 79), "FFFC:00-(FFFC:FF)  FFFD:00-(FFFD:FF)  FFFE:00-(FFFE:FF)  FFFF:00-(FFFF:FF)");
    EXPECT_EQ(f.text_at(5, 0, 79), "10000:00-(10000:FF)  10001:00-(10001:FF)  10002:00-(10002:FF)");
    EXPECT_EQ(f.text_at(6, 0, 79), "10003:00-(10003:FF)  10004:00-(10004:FF)  10005:00-(10005:FF)");
  });
  f.terminal.key(' ');
  compare_command(f.ops());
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
    EXPECT_EQ(f.terminal.pending(), 0u);
  }
}

}  // namespace
