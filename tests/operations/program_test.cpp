// SPDX-License-Identifier: GPL-3.0-or-later
// PROGRAM and AUTO on the simulated programmer. The pulses are watched at the ports: a pulse opens
// with the data byte put on base+0; it carries the unit count the driver holds at that moment and
// lasts as many program timebase periods as falling edges of base+6 bit 6 are read during it.
#include <gtest/gtest.h>

#include <vector>

#include "operations/chip_commands.h"
#include "operations/chip_passes.h"
#include "operations/gang_programming.h"
#include "operations/selection_settings.h"
#include "support/eprog_fixture.h"

namespace {

// Checks the pulses that programming sends to a gang of chips, and the PROGRAM and AUTO commands
// built on them. The metering ports pass every access on to the simulated card, collect the
// finished pulses in a list, and can falsify socket 1's read-back to force retries. Some tests
// call the byte or pass function directly and compare that list; the others queue keys and screen
// checks first, then run a command that consumes them, and look at cells or pulse counters
// afterwards.
class MeteredProgrammer : public SimulatedProgrammer {
 public:
  struct Pulse {
    unsigned units = 0;           // chip_set_pulse_units before the pulse
    unsigned programPeriods = 0;  // falling edges of the program timebase (bit 6)
  };

  // A write to base starts a new record; a later write to another port finishes it once the status
  // has been read. The write right behind the data byte never finishes it: it only tells a reset,
  // which goes on to base+1, from a pulse. Writing base again first drops the unfinished record.
  void port_out(uint16_t port, uint8_t value) override {
    if (port == base) {
      open_ = {};
      open_.units = driver ? driver->state().pulseUnits : 0;
      opened_ = true;
      firstOut_ = true;
      sawStatus_ = false;
    } else if (opened_ && firstOut_) {
      // The reset puts the data image out too, followed by the address images.
      firstOut_ = false;
      if (port == base + 1) opened_ = false;
    } else if (opened_ && sawStatus_) {
      pulses.push_back(open_);
      opened_ = false;
    }
    if (port == base + 5) {
      selectWrites.push_back(value);
      lastSelect_ = value;
    }
    SimulatedProgrammer::port_out(port, value);
  }
  uint8_t port_in(uint16_t port) override {
    uint8_t v = SimulatedProgrammer::port_in(port);
    if (port == base) {
      ++dataReads;
      // Socket 1 reads back wrong until it has had rightAfter pulses (never when 0).
      const bool wrong = rightAfter == 0 || pulses.size() < rightAfter;
      // Inverting makes all eight bits wrong. With rightAfter 3, reads after one or two finished
      // pulses are wrong and those after the third are right, because pulses.size() is then 3.
      if (lastSelect_ == socketSelectPatterns[0] && wrong && fakeSocket1) v = static_cast<uint8_t>(v ^ 0xff);
    }
    if (opened_ && port == base + 6) {
      // An edge needs two status reads within the same pulse, because lastStatus_ may still hold
      // the level left by the pulse before. Reads of 40h, 00h, 40h, 00h count as two periods.
      if (sawStatus_ && (lastStatus_ & 0x40) && !(v & 0x40)) ++open_.programPeriods;
      lastStatus_ = v;
      sawStatus_ = true;
    }
    return v;
  }

  std::vector<unsigned> units() const {
    std::vector<unsigned> u;
    for (const Pulse& p : pulses) u.push_back(p.units);
    return u;
  }
  std::vector<unsigned> program_periods() const {
    std::vector<unsigned> w;
    for (const Pulse& p : pulses) w.push_back(p.programPeriods);
    return w;
  }
  // Keeps the open pulse and the last select pattern. The count that rightAfter is compared with
  // starts again from 0 here.
  void clear() {
    pulses.clear();
    selectWrites.clear();
    dataReads = 0;
  }

  static constexpr uint16_t base = 0x280;
  std::vector<Pulse> pulses;
  std::vector<uint8_t> selectWrites;
  int dataReads = 0;
  bool fakeSocket1 = false;
  size_t rightAfter = 0;
  // Borrowed from the fixture. GangOfOne leaves it null, so its tests compare periods, not units.
  const AdapterDriver* driver = nullptr;

 private:
  Pulse open_{};
  bool opened_ = false;
  bool firstOut_ = false;
  bool sawStatus_ = false;
  uint8_t lastStatus_ = 0;
  uint8_t lastSelect_ = 0xff;
};

using MeteredFixture = EprogFixtureOn<MeteredProgrammer>;

std::vector<unsigned> ones(int n, unsigned last) {
  std::vector<unsigned> v(static_cast<size_t>(n), 1);
  v.push_back(last);
  return v;
}

struct AlgorithmCase {
  const char* name;
  const char* type;
  Algorithm algorithm;
  size_t rightAfter;            // socket 1 reads back right after this many pulses; 0: never
  std::vector<unsigned> units;  // main pulses, then the over-program pulse if any
  unsigned fixedPeriods;        // the normal algorithms' own pulse length; 0: as many as units
};

// Only socket 1 reads back wrong, so rightAfter decides how many pulses the whole gang gets.
// Intelligent over-programs with three times the pulses used (5 give 15, 26 give 78), quick-pulse
// with the same number (5 give 5). The normal algorithms add no such pulse, and interactive gives
// one pulse of 10 units without reading back.
TEST(ProgramGangByte, PulsesAndOverProgramPulsesOfEachAlgorithm) {
  const AlgorithmCase cases[] = {
      {"intelligent, right at once", "(P)2764", Algorithm::intelligent, 1, {1, 3}, 0},
      {"intelligent, right after the fifth", "(P)2764", Algorithm::intelligent, 5, ones(5, 15), 0},
      {"intelligent, never right", "(P)2764", Algorithm::intelligent, 0, ones(26, 78), 0},
      {"quick-pulse, right at once", "27010", Algorithm::quickPulse, 1, {1, 1}, 0},
      {"quick-pulse, right after the fifth", "27010", Algorithm::quickPulse, 5, ones(5, 5), 0},
      {"quick-pulse, never right", "27010", Algorithm::quickPulse, 0, ones(26, 26), 0},
      {"normal 50 ms", "(P)2764", Algorithm::normal50ms, 1, {1}, 40},
      {"normal 10 ms, right after the third", "27010", Algorithm::normal10ms, 3, {1, 1, 1}, 8},
      {"normal 5 ms, never right", "(P)2764", Algorithm::normal5ms, 0, std::vector<unsigned>(26, 1), 4},
      {"interactive", "(P)2764", Algorithm::interactive, 0, {10}, 0},
  };
  constexpr uint32_t address = 0x12;
  for (const auto& c : cases) {
    MeteredFixture f;
    f.ports.driver = &f.driver;
    f.choose_type("Intel", c.type);
    f.set_algorithm(c.algorithm);
    f.set_gang(8);
    ChipFaults faults;
    faults.weak.push_back({address, 0});  // every chip takes the byte at the first pulse
    for (int s = 0; s < 8; ++s) f.put_chip(s, faults);
    f.byte(address) = 0x3c;
    bool socketActive[8];
    for (bool& active : socketActive) active = true;
    f.driver.chip_power_on();
    f.driver.chip_enter_program_mode();
    set_chip_address(f.ops(), address);
    f.ports.clear();
    f.ports.fakeSocket1 = true;
    f.ports.rightAfter = c.rightAfter;
    const ProgrammingMethod method = programming_method_of(f.e.selection);
    uint64_t pulses = 0;
    // The outcome is the same where socket 1 never reads right, since seven positions remain
    // active; its failure shows in socketActive[0].
    EXPECT_EQ(program_gang_byte(f.driver, method, f.byte(address), socketActive, pulses), ByteOutcome::programmed)
        << c.name;
    EXPECT_EQ(f.ports.units(), c.units) << c.name;
    EXPECT_EQ(pulses, c.units.size()) << c.name;
    if (c.algorithm != Algorithm::quickPulse) {
      std::vector<unsigned> periods = c.units;
      // A normal pulse carries one unit but lasts its own number of periods: {1, 1, 1} becomes {8,
      // 8, 8} for 10 ms.
      if (c.fixedPeriods) periods.assign(c.units.size(), c.fixedPeriods);
      EXPECT_EQ(f.ports.program_periods(), periods) << c.name;
    }
    const bool interactive = c.algorithm == Algorithm::interactive;
    EXPECT_EQ(socketActive[0], c.rightAfter != 0 || interactive) << c.name;
    for (int p = 1; p < 8; ++p) EXPECT_TRUE(socketActive[p]) << c.name << " position " << p;
    if (interactive) {
      EXPECT_EQ(f.ports.dataReads, 0) << c.name;
    }
    for (int s = 1; s < 8; ++s) EXPECT_EQ(f.ports.chip(s)->cells()[address], 0x3c) << c.name << " socket " << s;
  }
}

// Gang of one, bytes 12h and 34h at chip addresses 0 and 1; socket 1's chip has the given faults,
// sockets 2 to 8 hold blank chips that receive no pulses.
struct GangOfOne {
  explicit GangOfOne(ChipFaults faults) {
    f.choose_type("Intel", "(P)2764");
    f.set_gang(1);
    f.put_chip(0, std::move(faults));
    f.byte(0) = 0x12;
    f.byte(1) = 0x34;
    f.e.range = OperationRange{0, 1, 0};
    f.ports.clear();
    programmed = program_pass(run);
  }
  // The member order counts: run is initialized from f.ops(), so f must come first. Both exist
  // before the constructor body picks type, gang and range.
  MeteredFixture f;
  ChipRun run{f.ops()};
  ProgramOutcome programmed;
};

TEST(ProgramPass, GangOfOneReadsBackAllEightPositions) {
  // Sockets 2 to 8 never read back the byte: they are given up after the 26 pulses of the first
  // byte, and from then on only socket 1 is read back.
  ChipFaults faults;
  faults.weak = {{0, 0}, {1, 0}};
  GangOfOne g(faults);
  std::vector<unsigned> expected = ones(26, 78);
  // Socket 1 holds byte 0 after one pulse, yet the seven other positions keep the pulses coming up
  // to 26, and the over-program pulse grows to 78 periods. Byte 1 adds one pulse and 3 periods: 29
  // entries in all.
  expected.insert(expected.end(), {1, 3});
  EXPECT_EQ(g.f.ports.program_periods(), expected);
  for (int p = 1; p < 8; ++p) EXPECT_FALSE(g.programmed.socketActive[p]) << p;
  EXPECT_TRUE(g.programmed.socketActive[0]);
  EXPECT_EQ(g.f.ports.chip(0)->cells()[0], 0x12);
  EXPECT_EQ(g.f.ports.chip(0)->cells()[1], 0x34);
  // Position 2 (select pattern FDh) is read after each of the 26 pulses of byte 0, not after those
  // of byte 1.
  int position2Reads = 0;
  for (uint8_t v : g.f.ports.selectWrites) position2Reads += v == socketSelectPatterns[1];
  EXPECT_EQ(position2Reads, 26);
}

// Chip address 0 refuses its byte, so socket 1 fails along with the other seven positions. The
// over-program pulse of 78 is still given before the pass ends, and byte 1 stays erased.
TEST(ProgramPass, AllPositionsGivenUpEndsThePass) {
  ChipFaults faults;
  faults.neverPrograms = {0};
  GangOfOne g(faults);
  EXPECT_EQ(g.f.ports.program_periods(), ones(26, 78));
  EXPECT_EQ(g.f.ports.chip(0)->cells()[1], 0xff);
}

struct FamilyRuleCase {
  const char* type;
  bool writesErased;
};

TEST(ProgramPass, EpromsSkipErasedBytesEepromsWriteThem) {
  const FamilyRuleCase cases[] = {{"(P)2764", false}, {"2716", false}, {"2864A", true}, {"2816A", true}};
  for (const auto& c : cases) {
    SimFixture f;
    f.choose_type("Intel", c.type);
    f.set_gang(2);
    f.e.range = OperationRange{0, 0xf, 0};
    f.terminal.key('Y').then([&](const TextScreen&) {
      EXPECT_EQ(f.text_at(14, 41), " NO.1 -- OK") << c.type;
      EXPECT_EQ(f.text_at(15, 41), " NO.2 -- OK") << c.type;
    });
    f.terminal.esc();
    program_command(f.ops());
    for (int s = 0; s < 2; ++s) {
      // The screen says OK for both families, so only the counters tell them apart: 16 is one
      // pulse for each address from 0 to Fh.
      EXPECT_EQ(f.ports.chip(s)->counters().pulses, c.writesErased ? 16u : 0u) << c.type << " socket " << s;
    }
  }
}

// The fault sits in socket 2 but stops the whole gang: the good chip in socket 1 keeps just its
// first byte, and verify reports both.
TEST(ProgramCommand, OverCurrentDuringTheFirstByteEndsThePassAndVerifyFollows) {
  SimFixture f;
  f.choose_type("Intel", "(P)2764");
  f.set_gang(2);
  ChipFaults faults;
  faults.vppOverCurrent = true;
  f.put_chip(1, faults);
  // Zeros need a pulse at every address; FFh bytes would be skipped on this type.
  for (uint32_t a = 0; a < 0x10; ++a) f.byte(a) = 0x00;
  f.e.range = OperationRange{0, 0xf, 0};
  f.terminal.key('Y').then([&](const TextScreen&) {
    EXPECT_EQ(f.text_at(12, 41), "Programming .....");
    EXPECT_EQ(f.text_at(13, 41), "Verifying .....");
    EXPECT_EQ(f.text_at(22, 41), " [ Vcc or Vpp over current !]");
    EXPECT_EQ(f.text_at(14, 41).substr(0, 18), " NO.1 -- Error at ");
    EXPECT_EQ(f.text_at(15, 41).substr(0, 18), " NO.2 -- Error at ");
    EXPECT_NE(f.text_at(14, 41), " NO.1 -- Error at 0");  // the first byte was written
  });
  f.terminal.esc();
  program_command(f.ops());
  const SimChip& good = *f.ports.chip(0);
  EXPECT_EQ(good.cells()[0], 0x00);
  for (uint32_t a = 1; a < 0x10; ++a) EXPECT_EQ(good.cells()[a], 0xff) << a;
}

// Sixteen chip addresses use 32 buffer bytes. Address 3 takes byte 7, which is 87h or 80h + 2 * 3
// + 1; the even bytes are 0, so a value from the wrong lane fails the comparison.
TEST(ProgramCommand, OddLaneProgramsByte2nPlus1) {
  SimFixture f;
  f.choose_type("Intel", "(P)2764");
  f.e.range = OperationRange{0, 0xf, 0};
  for (uint32_t i = 0; i < 0x20; ++i) f.byte(i) = static_cast<uint8_t>(i & 1 ? 0x80 + i : 0x00);
  f.terminal.key('O').then([&](const TextScreen&) { EXPECT_EQ(f.text_at(14, 41), " NO.1 -- OK"); });
  f.terminal.esc();
  program_command(f.ops());
  for (uint32_t n = 0; n < 0x10; ++n) EXPECT_EQ(f.ports.chip(0)->cells()[n], 0x80 + 2 * n + 1) << n;
}

// One programmed cell in socket 3 holds up all four chips. The buffer is zeroed so that a
// programming pass, if one were started, would show in the pulse counters.
TEST(AutoCommand, NotBlankSocketStopsBeforeProgramming) {
  SimFixture f;
  f.choose_type("Intel", "(P)2764");
  f.set_gang(4);
  f.put_chip(2).cells()[0x12] = 0x00;
  for (uint32_t a = 0; a < 0x100; ++a) f.byte(a) = 0x00;
  f.e.range = OperationRange{0, 0xff, 0};
  f.terminal.key('Y').then([&](const TextScreen&) {
    EXPECT_EQ(f.text_at(12, 41), "Blank checking .....");
    EXPECT_EQ(f.text_at(13, 41), "");
    EXPECT_EQ(f.text_at(14, 41), " NO.1 -- OK");
    EXPECT_EQ(f.text_at(15, 41), " NO.2 -- OK");
    EXPECT_EQ(f.text_at(16, 41), " NO.3 -- Error at 12");
    EXPECT_EQ(f.text_at(17, 41), " NO.4 -- OK");
    EXPECT_EQ(f.terminal.beeps(), 1);
  });
  f.terminal.esc();
  auto_command(f.ops());
  for (int s = 0; s < 8; ++s) EXPECT_EQ(f.ports.chip(s)->counters().pulses, 0u) << s;
}

TEST(AutoCommand, BlankChipsAreProgrammedAndVerified) {
  SimFixture f;
  f.choose_type("Intel", "27010");
  f.set_gang(3);
  // The product wraps at 256, so every 256 bytes include one FFh, first at 49h (73 * 7 = 511 =
  // 1FFh). The data thus also covers bytes that a blank chip already holds.
  for (uint32_t a = 0; a < 0x400; ++a) f.byte(a) = static_cast<uint8_t>(a * 7);
  f.e.range = OperationRange{0, 0x3ff, 0};
  f.terminal.key('y').then([&](const TextScreen&) {
    EXPECT_EQ(f.text_at(13, 41), "Verifying .......");
    for (int s = 0; s < 3; ++s) EXPECT_EQ(f.text_at(14 + s, 41), " NO." + std::to_string(s + 1) + " -- OK");
    EXPECT_EQ(f.text_at(17, 41), "");
    EXPECT_EQ(f.terminal.beeps(), 1);
  });
  f.terminal.esc();
  auto_command(f.ops());
  for (int s = 0; s < 3; ++s) {
    for (uint32_t a = 0; a < 0x400; ++a) ASSERT_EQ(f.ports.chip(s)->cells()[a], f.byte(a)) << s << " " << a;
  }
}

}  // namespace
