// SPDX-License-Identifier: GPL-3.0-or-later
#include <gtest/gtest.h>

#include "support/port_script.h"

namespace {
constexpr uint8_t bit6 = 0x40;
constexpr uint8_t bit7 = 0x80;

struct Timebase : ::testing::Test {
  RecordingPorts ports;
  AdapterDriver driver{ports};
  void SetUp() override { driver.adapter_set_ports(testBase); }
  int status_reads() const { return ports.reads_of(testBase + 6); }
};

// Entered high, the wait ends on the first rising edge after the next falling one; entered low,
// the first rising edge only synchronises.
TEST(TimebaseEdges, OnePeriodEnteredHighAndLow) {
  struct Case {
    std::initializer_list<uint8_t> levels;  // one more than the wait may take
    int reads;
  };
  for (const Case& c : {Case{{0x70, 0x30, 0x70, 0x30}, 3}, Case{{0x30, 0x30, 0x70, 0x30, 0x70, 0x30}, 5}}) {
    RecordingPorts ports;
    AdapterDriver driver(ports);
    driver.adapter_set_ports(testBase);
    ports.queue_reads(testBase + 6, c.levels);
    driver.wait_timebase(1);
    EXPECT_EQ(ports.reads_of(testBase + 6), c.reads);
  }
}

TEST_F(Timebase, EverySampleFollowsASettleTime) {
  ports.queue_reads(testBase + 6, {0x40, 0x00, 0x40});
  driver.wait_timebase(1);
  expect_sequence(ports.log_text(), expand({"settle", "in 6 40", "settle", "in 6 00", "settle", "in 6 40"}));
}

// A timebase that toggles one bit with every sample: each period costs exactly three samples,
// and a wait that looks at the other (still) bit ends in the watchdog instead.
void toggle(RecordingPorts& ports, uint8_t bit) {
  ports.set_read_script([bit, reads = 0](uint16_t, uint64_t) mutable -> uint8_t {
    return static_cast<uint8_t>(reads++ % 3 == 1 ? 0x30 : 0x30 | bit);
  });
}

TEST_F(Timebase, CountZeroIsTwoHundredFiftySixPeriods) {
  toggle(ports, bit6);
  driver.wait_timebase(0);
  EXPECT_EQ(status_reads(), 3 * 256);
}

using A = Algorithm;

struct PulseCase {
  Algorithm algorithm;
  uint16_t pulseUnits;
  uint8_t timebaseBit;
  int periods;
};

struct PulseLength : Timebase, ::testing::WithParamInterface<PulseCase> {};

TEST_P(PulseLength, PeriodsOfTheAlgorithmsTimebase) {
  const PulseCase c = GetParam();
  toggle(ports, c.timebaseBit);
  driver.driver_set_device({.family = Family::f2764, .algorithm = c.algorithm});
  driver.chip_set_pulse_units(c.pulseUnits);
  driver.wait_program_pulse();
  EXPECT_EQ(status_reads(), 3 * c.periods);
}

INSTANTIATE_TEST_SUITE_P(Algorithms, PulseLength,
                         ::testing::Values(PulseCase{A::normal50ms, 7, bit6, 40}, PulseCase{A::normal10ms, 7, bit6, 8},
                                           PulseCase{A::normal5ms, 7, bit6, 4}, PulseCase{A::intelligent, 7, bit6, 7},
                                           PulseCase{A::interactive, 10, bit6, 10}, PulseCase{A::quickPulse, 3, bit7, 3},
                                           PulseCase{A::intelligent, 256, bit6, 256},
                                           PulseCase{A::quickPulse, 1, bit7, 1}));

TEST_F(Timebase, QuickPulseIgnoresTheProgramTimebase) {
  toggle(ports, bit6);
  driver.driver_set_device({.family = Family::f2764, .algorithm = Algorithm::quickPulse});
  driver.chip_set_pulse_units(3);
  EXPECT_THROW(driver.wait_program_pulse(), TimebaseStalled);
}

TEST_F(Timebase, SkippedWaitsTouchNoPort) {
  driver.set_skip_waits(true);
  driver.driver_set_device({.family = Family::f2764});
  driver.wait_timebase(9);
  driver.wait_program_pulse();
  EXPECT_TRUE(ports.log().empty());
}

// A dead timebase must not keep the chips powered: the wait gives up after a second of the
// backend's clock, stuck high or stuck low.
TEST_F(Timebase, DeadTimebaseEndsInTheWatchdog) {
  for (const uint8_t stuck : {uint8_t{0xf0}, uint8_t{0x30}}) {
    ports.set_default_read(stuck);
    const uint64_t start_ns = ports.clock_ns();
    EXPECT_THROW(driver.wait_timebase(1), TimebaseStalled);
    const uint64_t waited_ns = ports.clock_ns() - start_ns;
    EXPECT_GE(waited_ns, timebaseStallLimit_ns);
    EXPECT_LT(waited_ns, timebaseStallLimit_ns + timebaseStallLimit_ns / 10);
  }
}

TEST_F(Timebase, SlowButLiveTimebaseIsNoStall) {
  // Half a second per level: slow, but within the limit.
  ports.set_read_script([](uint16_t, uint64_t now_ns) -> uint8_t {
    return static_cast<uint8_t>((now_ns / 500'000'000) % 2 ? 0x30 : 0x70);
  });
  EXPECT_NO_THROW(driver.wait_timebase(2));
}
}  // namespace
