// SPDX-License-Identifier: GPL-3.0-or-later
// What the chip operations give back, read as a report would read it, on the simulated programmer.
#include "operations/operation_result.h"

#include <gtest/gtest.h>

#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "operations/chip_commands.h"
#include "support/eprog_fixture.h"

namespace {

// Checks the results that the chip commands return, using simulated chips whose cells are set
// beforehand, rather than what appears on the screen. A test chooses a type, sets the range and
// perhaps the number of sockets, queues the keys and calls a command, which gives back its last
// run or nothing. The parts of a result are optional: a missing part means that the step did not
// run, which is different from one that ran and failed. A programmer that stops its timebases
// midway covers runs that are cut short.
struct Expected {
  bool ok;
  uint32_t firstFailingAddress;
};

// Entry s has to be socket s, counted from 0. A passing socket reports address 0, just like a
// failure at the first byte, so the address means something only together with ok. A failed ASSERT
// returns from this helper but not from the test that called it.
void expect_sockets(const std::optional<SocketChecks>& checks, const std::vector<Expected>& expected) {
  ASSERT_TRUE(checks.has_value());
  ASSERT_EQ(checks->sockets.size(), expected.size());
  for (size_t s = 0; s < expected.size(); ++s) {
    const SocketCheck& got = checks->sockets[s];
    EXPECT_EQ(got.socket, s);
    EXPECT_EQ(got.ok, expected[s].ok) << "socket " << s;
    EXPECT_EQ(got.firstFailingAddress, expected[s].firstFailingAddress) << "socket " << s;
  }
}

// The bad socket is a different one in each case (1, 2, then 0), so a result filed under the wrong
// socket shows up.
TEST(OperationResult, AFailingSocketKeepsItsFirstAddressAndTheOthersStayOk) {
  // Two bad bytes in the failing socket: the pass stops at the first.
  struct Case {
    const char* name;
    std::optional<OperationResult> (*command)(const OperationContext&);
    OperationKind kind;
    std::function<void(SimFixture&)> setup;
    bool blank;  // the failures are in the blank check, else in the verify
    std::vector<Expected> sockets;
  } cases[] = {
      {"blank check", blank_check_command, OperationKind::blankCheck,
       [](SimFixture& f) {
         f.put_chip(1).cells()[0x5] = 0x00;
         f.ports.chip(1)->cells()[0x9] = 0x00;
       },
       true, {{true, 0}, {false, 0x5}, {true, 0}}},
      {"verify", verify_command, OperationKind::verify,
       [](SimFixture& f) {
         // Matches the FFh of blank chips, so the untouched sockets verify and socket 2 fails at
         // 40h.
         for (uint32_t a = 0; a < 0x100; ++a) f.byte(a) = 0xff;
         f.put_chip(2).cells()[0x40] = 0x12;
         f.ports.chip(2)->cells()[0x41] = 0x12;
       },
       false, {{true, 0}, {true, 0}, {false, 0x40}}},
      {"auto", auto_command, OperationKind::autoProgram,
       [](SimFixture& f) {
         // Data other than FFh, so there would be something to program if AUTO went on after the
         // failed blank check.
         for (uint32_t a = 0; a < 0x100; ++a) f.byte(a) = 0x00;
         // FFh is the last address of the range, so this also shows that the end is included.
         f.put_chip(0).cells()[0xff] = 0x00;
       },
       true, {{false, 0xff}, {true, 0}, {true, 0}}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    SimFixture f;
    f.choose_type("Intel", "(P)2764");
    f.set_gang(3);
    f.e.range = OperationRange{0, 0xff, 0};
    c.setup(f);
    // Y makes one run; ESC then leaves the ready prompt that comes back after it.
    f.terminal.key('Y').esc();
    const std::optional<OperationResult> result = c.command(f.ops());
    ASSERT_TRUE(result.has_value());
    EXPECT_EQ(result->kind, c.kind);
    expect_sockets(c.blank ? result->blankCheck : result->verify, c.sockets);
    // The part that the case does not look at has to be missing: AUTO with a chip that is not
    // blank returns no verify.
    EXPECT_EQ(c.blank ? result->verify.has_value() : result->blankCheck.has_value(), false);
    EXPECT_FALSE(result->program.has_value());  // AUTO programs only when every socket is blank
    EXPECT_FALSE(result->timebaseStalled);
    EXPECT_FALSE(result->ok());
  }
}

TEST(OperationResult, AutoOnBlankChipsHoldsAllThreePartsAndTheRunsLane) {
  SimFixture f;
  f.choose_type("Intel", "2716");
  f.set_gang(2);
  for (uint32_t i = 0; i < 0x40; ++i) f.byte(i) = static_cast<uint8_t>(i * 5);
  // Start, end and buffer start all differ, so swapped fields would show. The range holds 17h - 8h
  // + 1 = 10h bytes, the bytesTaken expected below.
  f.e.range = OperationRange{0x8, 0x17, 0x4};
  f.terminal.key('O').esc();
  const std::optional<OperationResult> result = auto_command(f.ops());
  ASSERT_TRUE(result.has_value());
  EXPECT_EQ(result->lane, InterleaveMode::odd);
  EXPECT_EQ(result->range.chipStart, 0x8u);
  EXPECT_EQ(result->range.chipEnd, 0x17u);
  EXPECT_EQ(result->range.bufferStart, 0x4u);
  expect_sockets(result->blankCheck, {{true, 0}, {true, 0}});
  ASSERT_TRUE(result->program.has_value());
  EXPECT_TRUE(result->program->finished);
  EXPECT_EQ(result->program->pass.end, ByteOutcome::programmed);
  EXPECT_EQ(result->program->pass.bytesTaken, 0x10u);
  EXPECT_EQ(result->program->pass.lastAddress, 0x17u);
  expect_sockets(result->verify, {{true, 0}, {true, 0}});
  EXPECT_TRUE(result->ok());
}

TEST(OperationResult, LeavingWithoutARunGivesNothingAndTheLastRunIsKept) {
  SimFixture f;
  f.choose_type("Intel", "2716");
  f.e.range = OperationRange{0, 0xf, 0};
  // ESC before a run gives an empty optional, not a result marked as failed.
  f.terminal.esc();
  EXPECT_FALSE(verify_command(f.ops()).has_value());

  // A blank first run, then one after the chip got a programmed byte.
  f.terminal.key('Y').then([&](const TextScreen&) { f.ports.chip(0)->cells()[0x3] = 0x00; }).key('Y').esc();
  // Both runs happen inside this one call. The cell is changed after the first has ended, so the
  // failure at 3h can come only from the second.
  const std::optional<OperationResult> result = blank_check_command(f.ops());
  ASSERT_TRUE(result.has_value());
  expect_sockets(result->blankCheck, {{false, 0x3}});
}

TEST(OperationResult, OverCurrentEndsTheProgramPassAtItsFirstByte) {
  SimFixture f;
  f.choose_type("Intel", "(P)2764");
  f.set_gang(2);
  ChipFaults faults;
  faults.vppOverCurrent = true;
  // Index 1 is the second socket. The remark on socket 1 further down counts from one and means
  // sockets[0].
  f.put_chip(1, faults);
  for (uint32_t a = 0; a < 0x10; ++a) f.byte(a) = 0x00;
  f.e.range = OperationRange{0, 0xf, 0};
  f.terminal.key('Y').esc();
  const std::optional<OperationResult> result = program_command(f.ops());
  ASSERT_TRUE(result.has_value());
  ASSERT_TRUE(result->program.has_value());
  EXPECT_TRUE(result->overCurrent());
  EXPECT_EQ(result->program->pass.lastAddress, 0u);
  // The byte that met the over-current counts as taken, so the total is 1 and not 0.
  EXPECT_EQ(result->program->pass.bytesTaken, 1u);
  // The first byte went into socket 1 before the pass ended; the verify still runs.
  ASSERT_TRUE(result->verify.has_value());
  ASSERT_EQ(result->verify->sockets.size(), 2u);
  // Address 0 received its 00h; address 1 was not reached and still reads FFh against 00h in the
  // buffer.
  EXPECT_EQ(result->verify->sockets[0].firstFailingAddress, 1u);
  EXPECT_FALSE(result->verify->sockets[1].ok);
  EXPECT_FALSE(result->ok());
}

// The card's timebases stop once socket position 2 has been selected: a blank check's second
// socket still reads through (reads wait for no timebase), its third powers up against a stopped
// card; PROGRAM's first byte stops at the pulse after its first read-back.
class StallingProgrammer : public SimulatedProgrammer {
 public:
  // No later write clears the flag, so selecting the third socket finds the card still stopped.
  void port_out(uint16_t port, uint8_t value) override {
    if (port == base + 5 && value == socketSelectPatterns[1]) stopped = true;
    SimulatedProgrammer::port_out(port, value);
  }
  // The simulated card handles the read first; then bits 6 and 7 of the status at base + 6 are
  // held high. A wait for them to change times out, while the lower six bits pass through: 15h
  // becomes D5h.
  uint8_t port_in(uint16_t port) override {
    const uint8_t v = SimulatedProgrammer::port_in(port);
    return stopped && port == base + 6 ? static_cast<uint8_t>(v | 0xc0) : v;
  }
  // Has to equal the I/O base that the fixture uses, or the port comparisons do not match and
  // nothing stalls.
  static constexpr uint16_t base = 0x280;
  bool stopped = false;
};

TEST(OperationResult, AStalledTimebaseKeepsWhatWasFoundBeforeIt) {
  {
    EprogFixtureOn<StallingProgrammer> f;
    f.choose_type("Intel", "(P)2764");
    f.set_gang(3);
    f.e.range = OperationRange{0, 0xff, 0};
    f.terminal.key('Y').esc();
    const std::optional<OperationResult> result = blank_check_command(f.ops());
    ASSERT_TRUE(result.has_value());
    EXPECT_TRUE(result->timebaseStalled);
    // Three sockets were asked for and two are listed: the one that stalled gets no entry, neither
    // passed nor failed.
    expect_sockets(result->blankCheck, {{true, 0}, {true, 0}});
    EXPECT_FALSE(result->ok());
  }
  {
    EprogFixtureOn<StallingProgrammer> f;
    f.choose_type("Intel", "(P)2764");
    f.e.range = OperationRange{0x10, 0x1f, 0};
    // Buffer 0h to Fh goes to chip 10h to 1Fh. 00h makes the first byte need a pulse, which is
    // where the stall strikes.
    for (uint32_t a = 0; a < 0x20; ++a) f.byte(a) = 0x00;
    f.terminal.key('Y').esc();
    const std::optional<OperationResult> result = program_command(f.ops());
    ASSERT_TRUE(result.has_value());
    EXPECT_TRUE(result->timebaseStalled);
    ASSERT_TRUE(result->program.has_value());
    // A stall leaves the program part present but unfinished, with the byte in progress counted.
    // Unlike after an over-current, no verify follows.
    EXPECT_FALSE(result->program->finished);
    EXPECT_FALSE(result->overCurrent());
    EXPECT_EQ(result->program->pass.lastAddress, 0x10u);
    EXPECT_EQ(result->program->pass.bytesTaken, 1u);
    EXPECT_FALSE(result->verify.has_value());
    EXPECT_FALSE(result->ok());
  }
}

TEST(OperationResult, CompareListsEachDifferenceAndReadCountsTheBytesStored) {
  {
    SimFixture f;
    f.choose_type("Intel", "(P)2764");
    // The buffer index is bufferStart + chip address - chipStart: 10h + 5h = 15h for the first
    // difference and 10h + FFh = 10Fh for the second.
    f.e.range = OperationRange{0, 0xff, 0x10};
    f.byte(0x15) = 0x44;
    f.put_chip(0).cells()[0x5] = 0x3a;
    f.ports.chip(0)->cells()[0xff] = 0x00;
    f.terminal.key('Y').key(' ');
    const std::optional<OperationResult> result = compare_command(f.ops());
    ASSERT_TRUE(result.has_value());
    ASSERT_TRUE(result->compare.has_value());
    const std::vector<CompareDifference>& d = result->compare->differences;
    ASSERT_EQ(d.size(), 2u);
    EXPECT_EQ(d[0].chipAddress, 0x5u);
    EXPECT_EQ(d[0].chipByte, 0x3a);
    EXPECT_EQ(d[0].bufferIndex, 0x15u);
    EXPECT_EQ(d[0].bufferByte, 0x44);
    EXPECT_EQ(d[1].chipAddress, 0xffu);
    EXPECT_EQ(d[1].bufferIndex, 0x10fu);
    EXPECT_FALSE(result->compare->stoppedByUser);
    // The compare ran to its end, yet differences alone make the result not ok.
    EXPECT_FALSE(result->ok());
  }
  {
    // 27512 into a 64 KiB buffer from 8000h: the chip's second half has no room.
    SimFixture f;
    f.choose_type("Intel", "27512");
    f.e.range = OperationRange{0, 0xffff, 0x8000};
    f.terminal.key('Y').esc();
    const std::optional<OperationResult> result = read_command(f.ops());
    ASSERT_TRUE(result.has_value());
    ASSERT_TRUE(result->read.has_value());
    // 10000h - 8000h = 8000h bytes fit. Running out of room does not fail the read, so a caller
    // that needs the whole chip has to look at this count and not at ok().
    EXPECT_EQ(result->read->bytesStored, 0x8000u);
    EXPECT_TRUE(result->ok());
  }
}

}  // namespace
