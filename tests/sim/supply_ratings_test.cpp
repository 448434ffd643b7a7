// The driver against the chips' supply ratings: at the catalogue's own Vcc and Vpp every family
// programs and verifies within its datasheet's windows; with a supply one step off, what the
// datasheet says happens happens, and is counted or shows as damage.
#include <gtest/gtest.h>

#include <string>

#include "support/timing_walk.h"

namespace {

std::string describe(const Combination& c, const WalkOutcome& o) {
  std::string s = std::string(familyNames[c.family]) + (c.fastWrite ? "H" : "") + " Vpp " + vppTexts[c.vpp] + " " +
                  algorithmTexts[c.algorithm] + ":";
  for (int k = 0; k < timingCheckCount; ++k)
    if (o.violations.count[k]) s += std::string(" ") + timing_check_symbol(TimingCheck(k)) + " " + std::to_string(o.violations.count[k]);
  return s + ", " + std::to_string(o.wrongSockets) + " sockets wrong, " + std::to_string(o.damagedSockets) + " damaged";
}

// The 27256 and the 27CP128 verify at 5.0 V, and the driver leaves Vcc there for the byte's next
// pulses: below the 6.0 and 6.25 V windows, so those pulses are counted and each gives half its
// charge. The algorithms that verify every pulse give more pulses and still program the part.
bool verifies_at_5_volts(const Combination& c) {
  return (c.family == 4 || c.family == 11) && (c.algorithm == algorithmIntelligent || c.algorithm == algorithmQuickPulse);
}

TEST(SupplyRatings, EveryFamilyProgramsWithinItsWindowsAtTheCataloguesSupplies) {
  for (const Combination& c : programmable_combinations()) {
    const WalkOutcome o = walk_combination(c, DriverHolds{}, 64);
    SCOPED_TRACE(describe(c, o));
    EXPECT_EQ(o.wrongSockets, 0);
    EXPECT_EQ(o.givenUpSockets, 0) << "the pass's own verify, for the EEPROMs after their write cycle";
    EXPECT_EQ(o.damagedSockets, 0);
    EXPECT_EQ(o.violations[TimingCheck::programVpp], 0u);
    EXPECT_EQ(o.violations[TimingCheck::programVcc] > 0, verifies_at_5_volts(c));
  }
}

// Supply indexes as the driver takes them: Vcc 0 5.0 V, 1 6.0 V, 2 6.25 V; Vpp 0 25 V, 1 21 V,
// 2 13.0 V, 3 12.75 V, 4 12.5 V, 5 5.0 V.
TEST(SupplyRatings, ASupplyOneStepOffIsCountedOrRuinsThePart) {
  // What the parts show: pulses counted outside the Vcc or the Vpp window, parts ruined.
  enum Shows : unsigned { clean = 0, vccCounted = 1, vppCounted = 2, damaged = 4 };
  struct Case {
    Combination part;
    int vcc, vpp;
    unsigned shows;
    bool readsRight;
  };
  const Case cases[] = {
      // Normal algorithms program at 5 V +-0.25 V: at 6.0 V a pulse gives half its time, and the
      // byte takes the retry.
      {{2, 1, 0}, 1, 1, vccCounted, true},                // 2764, 21 V, 50 ms
      {{0, 0, 0}, 1, 0, vccCounted, true},                // 2716: 6.0 V is its Vcc's maximum, not above
      {{0, 0, 0}, 2, 0, vccCounted | damaged, false},     // 6.25 V is above the NMOS 2716's 6 V
      // The absolute maximum Vpp: NTE2764 22 V, Atmel AT27C256R 14.0 V.
      {{2, 1, 0}, 0, 0, vppCounted | damaged, false},     // 25 V on the 21 V class
      {{2, 2, 3}, 1, 1, vppCounted | damaged, false},     // 2764A, 21 V on the 13.0 V class
      // Vpp up but below its tolerance programs nothing; Vpp at Vcc is the read mode.
      {{2, 1, 0}, 0, 2, vppCounted, false},               // 13.0 V on a 21 V part
      {{0, 0, 0}, 0, 1, vppCounted, false},               // 21 V on a 25 V 2716
      {{2, 4, 3}, 1, 5, clean, false},                    // 2764A, 5.0 V on a 12.5 V part
      // The 12.x V and the 6.x V tolerances are 0.25 V, one step of the card's supplies.
      {{2, 4, 3}, 1, 3, clean, true},                     // 12.75 V on a 12.5 V part
      {{8, 3, 5}, 2, 2, clean, true},                     // 27C010, 13.0 V on a 12.75 V part
      {{8, 3, 5}, 1, 3, clean, true},                     // 6.0 V is within 6.25 V +-0.25 V
      {{2, 4, 3}, 2, 4, clean, true},                     // 6.25 V is within 6.0 V +-0.25 V
      {{2, 4, 3}, 1, 2, vppCounted, true},                // 13.0 V on a 12.5 V part: programs, out of tolerance
      // Algorithms that verify every pulse program at the wrong Vcc too, with more pulses.
      {{8, 3, 5}, 0, 3, vccCounted, true},                // 27C010 quick-pulse at 5.0 V
      {{2, 4, 3}, 0, 4, vccCounted, true},                // 2764A intelligent at 5.0 V
      // EEPROMs write within 4.5-5.5 V and leave the byte as it was outside; their pins take 7 V.
      {{15, 5, 1}, 1, 5, vccCounted, false},              // 2864A at 6.0 V
  };
  for (const Case& k : cases) {
    const WalkOutcome o = walk_combination(k.part, DriverHolds{}, 16, k.vcc, k.vpp);
    SCOPED_TRACE(describe(k.part, o) + " at Vcc " + vccTexts[k.vcc] + ", Vpp " + vppTexts[k.vpp]);
    EXPECT_EQ(o.violations[TimingCheck::programVcc] > 0, (k.shows & vccCounted) != 0);
    EXPECT_EQ(o.violations[TimingCheck::programVpp] > 0, (k.shows & vppCounted) != 0);
    EXPECT_EQ(o.damagedSockets > 0, (k.shows & damaged) != 0);
    EXPECT_EQ(o.wrongSockets == 0, k.readsRight);
  }
}

}  // namespace
