// SPDX-License-Identifier: GPL-3.0-or-later
// The simulated card at its ports: the two 8255s, the identification counter, the supplies and
// their routing onto the socket positions, the timebases and the simulated clock.
#include <gtest/gtest.h>

#include <chrono>

#include "adapter/identification.h"
#include "sim/simulated_programmer.h"

namespace {

constexpr uint16_t base = 0x280;

struct Card {
  SimulatedProgrammer sim;
  explicit Card(SimOptions o = {}) : sim(o) {}
  void out(int offset, uint8_t v) { sim.port_out(uint16_t(base + offset), v); }
  uint8_t in(int offset) { return sim.port_in(uint16_t(base + offset)); }
};

SimOptions floating(uint8_t v) {
  SimOptions o;
  o.floatingValue = v;
  return o;
}

TEST(AdapterCard, ModeWordsSetDirectionsAndClearTheLatches) {
  Card c(floating(0x5a));
  EXPECT_EQ(c.in(4), 0x5a) << "before its mode word every port of an 8255 is an input";
  EXPECT_EQ(c.sim.vpp_mv(), 0) << "the pull-ups hold the supplies at their off codes";
  EXPECT_EQ(c.sim.vcc_mv(), 0);

  c.out(3, 0x80);
  c.out(7, 0x88);
  c.out(0, 0x12), c.out(1, 0x34), c.out(2, 0x56), c.out(4, 0x3a), c.out(5, 0xfe), c.out(6, 0x0e);
  EXPECT_EQ(c.in(0), 0x12) << "an output port reads back its latch";
  EXPECT_EQ(c.in(1), 0x34);
  EXPECT_EQ(c.in(2), 0x56);
  EXPECT_EQ(c.in(4), 0x3a);
  EXPECT_EQ(c.in(5), 0xfe);
  EXPECT_EQ(c.in(6) & 0x0f, 0x0e);
  EXPECT_EQ(c.in(6) & 0x30, 0x30) << "no over-current";

  c.out(3, 0x90);
  EXPECT_EQ(c.in(0), 0x5a) << "port A an input with nothing driving the bus";
  EXPECT_EQ(c.in(1), 0x00) << "cleared by the mode word";
  EXPECT_EQ(c.in(2), 0x00);
  c.out(0, 0x77);
  EXPECT_EQ(c.in(0), 0x5a);
  c.out(3, 0x80);
  EXPECT_EQ(c.in(0), 0x00);

  c.out(7, 0x88);
  EXPECT_EQ(c.in(4), 0x00);
  EXPECT_EQ(c.in(5), 0x00);
  EXPECT_EQ(c.in(6) & 0x0f, 0x00);
  EXPECT_EQ(c.in(3), 0x5a) << "control registers do not read back";
  EXPECT_EQ(c.in(8) & 0xf0, 0x50) << "base+8 drives bits 0-3 only";
}

TEST(AdapterCard, IdentificationCounterAnswersTheEightSteps) {
  struct Step {
    uint16_t count;
    uint8_t counter, answer;
  } steps[] = {{0x01, 0x01, 0xb}, {0x22, 0x22, 0xa}, {0x47, 0x47, 0x9}, {0x80, 0x80, 0x2},
               {0x9d, 0x9d, 0xe}, {0xe5, 0xe5, 0x1}, {0x3f, 0x3f, 0x6}, {0x00, 0x00, 0xa}};
  Card c;
  AdapterDriver d(c.sim);
  d.adapter_set_ports(base);
  d.adapter_init();
  for (const Step& s : steps) {
    SCOPED_TRACE(s.count);
    EXPECT_TRUE(d.adapter_identify_step(s.count, s.answer));
    EXPECT_EQ(c.sim.card().identification_counter(), s.counter);
    EXPECT_EQ(c.in(8) & 0x0f, s.answer);
    EXPECT_FALSE(d.adapter_identify_step(s.count, s.answer ^ 1));
  }
  // The counter counts rising clock edges only while enabled, and is cleared by one while not.
  c.out(5, 0x04);
  c.out(5, 0x0c);
  c.out(5, 0x0c);
  c.out(5, 0x04);
  c.out(5, 0x0c);
  EXPECT_EQ(c.sim.card().identification_counter(), 2);
  c.out(5, 0x00);
  c.out(5, 0x08);
  EXPECT_EQ(c.sim.card().identification_counter(), 0);
}

TEST(AdapterCard, LevelCodesGiveTheSupplyVoltages) {
  Card c;
  c.out(7, 0x88);
  const uint16_t vpp[8] = {5'000, 12'500, 12'750, 13'000, 21'000, 25'000, 0, 0};
  const uint16_t vcc[4] = {5'000, 6'000, 6'250, 0};
  for (int code = 0; code < 8; ++code) {
    c.out(4, uint8_t(code << 3 | 0xc0));
    EXPECT_EQ(c.sim.vpp_mv(), vpp[code]) << code;
  }
  for (int code = 0; code < 4; ++code) {
    c.out(4, uint8_t(code << 6 | 0x38));
    EXPECT_EQ(c.sim.vcc_mv(), vcc[code]) << code;
  }
}

TEST(AdapterCard, RoutingSwitchesPutTheSuppliesOnTheirPositions) {
  Card c;
  c.out(3, 0x80);
  c.out(7, 0x88);
  c.out(4, 0x0a);  // Vcc 5 V, Vpp 12.5 V, logic line "pin 22" high
  c.out(2, 0x00);
  // Positions: "pin 22" = 24, "pin 23" = 25, "pin 1" = 3, "pin 26" = 28; "pin 30" = 1 always Vpp.
  struct Case {
    uint8_t routing;
    uint16_t mv24, mv25, mv3, mv28;
  } cases[] = {
      {0x0f, 4'500, 0, 0, 5'000},        // idle: logic lines, Vcc on pin 26
      {0x0e, 12'500, 0, 0, 5'000},       // bit 0 low: Vpp on pin 22
      {0x0d, 4'500, 12'500, 0, 5'000},   // bit 1 low: Vpp on pin 23
      {0x0b, 4'500, 0, 12'500, 5'000},   // bit 2 low: Vpp on pin 1
      {0x07, 4'500, 0, 0, 0},            // bit 3 low: pin 26 is the A13 logic line, low
  };
  for (const Case& k : cases) {
    SCOPED_TRACE(int(k.routing));
    c.out(6, k.routing);
    for (int s : {0, 7}) {
      EXPECT_EQ(c.sim.position_mv(s, 24), k.mv24);
      EXPECT_EQ(c.sim.position_mv(s, 25), k.mv25);
      EXPECT_EQ(c.sim.position_mv(s, 3), k.mv3);
      EXPECT_EQ(c.sim.position_mv(s, 28), k.mv28);
      EXPECT_EQ(c.sim.position_mv(s, 1), 12'500);
      EXPECT_EQ(c.sim.position_mv(s, 30), 5'000);
      EXPECT_EQ(c.sim.position_mv(s, 32), 5'000);
    }
  }
  EXPECT_STREQ(c.sim.position_carries(28), "address (base+2)");
  c.out(6, 0x0e);
  EXPECT_STREQ(c.sim.position_carries(24), "Vpp supply");
  EXPECT_STREQ(c.sim.position_carries(29), "base+2 bit 6, inverted");

  // The select line of socket k+1 is base+5 bit k, on position 22 ("pin 20").
  c.out(5, 0xfb);
  EXPECT_FALSE(c.sim.pins(2).is_high(22));
  EXPECT_TRUE(c.sim.pins(1).is_high(22));
}

// Times of rising edges of a base+6 bit, polled as a driver does.
std::vector<uint64_t> rising_edges(Card& c, uint8_t bit, int count) {
  std::vector<uint64_t> t;
  bool last = c.in(6) & bit;
  while (int(t.size()) < count) {
    const bool now = c.in(6) & bit;
    if (now && !last) t.push_back(c.sim.clock_ns());
    last = now;
  }
  return t;
}

TEST(AdapterCard, TimebasesAndTheJumpToTheNextEdge) {
  Card c;
  c.out(7, 0x88);
  const std::vector<uint64_t> slow = rising_edges(c, 0x40, 3);
  EXPECT_NEAR(double(slow[2] - slow[1]), 1'250'000, 2'000);
  const std::vector<uint64_t> fast = rising_edges(c, 0x80, 3);
  EXPECT_NEAR(double(fast[2] - fast[1]), 100'000, 2'000);

  // A 50 ms pulse (40 periods) costs a few accesses per edge, not 50 ms of polling.
  AdapterDriver d(c.sim);
  d.adapter_set_ports(base);
  d.driver_set_device({});
  const uint64_t accesses = c.sim.counters().accesses(), start_ns = c.sim.clock_ns();
  d.wait_program_pulse();
  EXPECT_NEAR(double(c.sim.clock_ns() - start_ns), 50'000'000, 1'300'000);
  EXPECT_LT(c.sim.counters().accesses() - accesses, 2'500u);
  EXPECT_GT(c.sim.counters().timebaseJumps, 0u);
}

TEST(AdapterCard, ClockCountsAccessesAndHolds) {
  Card c;
  const uint64_t t0 = c.sim.clock_ns();
  c.out(1, 0);
  c.in(1);
  c.sim.hold_ns(20'000);
  EXPECT_EQ(c.sim.clock_ns() - t0, 22'000u);
  EXPECT_EQ(c.sim.counters().portWrites, 1u);
  EXPECT_EQ(c.sim.counters().portReads, 1u);
}

TEST(AdapterCard, PacedClockKeepsToWallTime) {
  SimClock paced(2);  // twice real time
  const auto start = std::chrono::steady_clock::now();
  for (int i = 0; i < 60; ++i) paced.advance(1'000'000);
  const double wall_ms = std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count();
  EXPECT_GE(wall_ms, 25.0) << "60 ms of simulated time at twice real time";

  SimClock fast;
  const auto start2 = std::chrono::steady_clock::now();
  fast.advance(10'000'000'000);
  EXPECT_LT(std::chrono::duration<double>(std::chrono::steady_clock::now() - start2).count(), 0.5);
}

}  // namespace
