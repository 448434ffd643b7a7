// SPDX-License-Identifier: GPL-3.0-or-later
// The driver against the chips' supply ratings: at the catalogue's own Vcc and Vpp every family
// programs and verifies within its datasheet's windows; with a supply one step off, what the
// datasheet says happens happens, and is counted or shows as damage.
#include <gtest/gtest.h>

#include "support/timing_walk.h"

namespace {

// The 27256 and the 27CP128 verify at 5.0 V, and the driver leaves Vcc there for the byte's next
// pulses: below the 6.0 and 6.25 V windows, so those pulses are counted and each gives half its
// charge. The algorithms that verify every pulse give more pulses and still program the part.
bool verifies_at_5_volts(const Combination& c) {
  return (c.family == Family::f27256 || c.family == Family::spare11) &&
         (c.algorithm == Algorithm::intelligent || c.algorithm == Algorithm::quickPulse);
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

TEST(SupplyRatings, ASupplyOneStepOffIsCountedOrRuinsThePart) {
  // What the parts show: pulses counted outside the Vcc or the Vpp window, parts ruined.
  enum Shows : unsigned { clean = 0, vccCounted = 1, vppCounted = 2, damaged = 4 };
  struct Case {
    Combination part;
    Vcc vcc;
    Vpp vpp;
    unsigned shows;
    bool readsRight;
  };
  using enum Family;
  using enum Algorithm;
  const Combination c2716{f2716, Vpp::v25_0, normal50ms}, c2764{f2764, Vpp::v21_0, normal50ms};
  const Combination c2764A{f2764, Vpp::v12_5, intelligent}, c2764A13{f2764, Vpp::v13_0, intelligent};
  const Combination c27C010{f271000, Vpp::v12_75, quickPulse}, c2864A{f2864A, Vpp::v5_0, normal10ms};
  const Case cases[] = {
      // Normal algorithms program at 5 V +-0.25 V: at 6.0 V a pulse gives half its time, and the
      // byte takes a second one.
      {c2764, Vcc::v6_0, Vpp::v21_0, vccCounted, true},
      {c2716, Vcc::v6_0, Vpp::v25_0, vccCounted, true},              // 6.0 V is the 2716's maximum, not above
      {c2716, Vcc::v6_25, Vpp::v25_0, vccCounted | damaged, false},  // above the NMOS 2716's 6 V
      // The absolute maximum Vpp: NTE2764 22 V, Atmel AT27C256R 14.0 V.
      {c2764, Vcc::v5_0, Vpp::v25_0, vppCounted | damaged, false},
      {c2764A13, Vcc::v6_0, Vpp::v21_0, vppCounted | damaged, false},
      // Vpp up but below its tolerance programs nothing; Vpp at Vcc is the read mode.
      {c2764, Vcc::v5_0, Vpp::v13_0, vppCounted, false},
      {c2716, Vcc::v5_0, Vpp::v21_0, vppCounted, false},
      {c2764A, Vcc::v6_0, Vpp::v5_0, clean, false},
      // The 12.x V and the 6.x V tolerances are 0.25 V, one step of the card's supplies.
      {c2764A, Vcc::v6_0, Vpp::v12_75, clean, true},
      {c27C010, Vcc::v6_25, Vpp::v13_0, clean, true},
      {c27C010, Vcc::v6_0, Vpp::v12_75, clean, true},
      {c2764A, Vcc::v6_25, Vpp::v12_5, clean, true},
      {c2764A, Vcc::v6_0, Vpp::v13_0, vppCounted, true},  // two steps: programs, out of tolerance
      // Algorithms that verify every pulse program at the wrong Vcc too, with more pulses.
      {c27C010, Vcc::v5_0, Vpp::v12_75, vccCounted, true},
      {c2764A, Vcc::v5_0, Vpp::v12_5, vccCounted, true},
      // EEPROMs write within 4.5-5.5 V and leave the byte as it was outside; their pins take 7 V.
      {c2864A, Vcc::v6_0, Vpp::v5_0, vccCounted, false},
  };
  for (const Case& k : cases) {
    const WalkOutcome o = walk_combination(k.part, DriverHolds{}, 16, k.vcc, k.vpp);
    SCOPED_TRACE(describe(k.part, o) + " at Vcc " + vccTexts[index_of(k.vcc)] + ", Vpp " + vppTexts[index_of(k.vpp)]);
    EXPECT_EQ(o.violations[TimingCheck::programVcc] > 0, (k.shows & vccCounted) != 0);
    EXPECT_EQ(o.violations[TimingCheck::programVpp] > 0, (k.shows & vppCounted) != 0);
    EXPECT_EQ(o.damagedSockets > 0, (k.shows & damaged) != 0);
    EXPECT_EQ(o.wrongSockets == 0, k.readsRight);
  }
}

}  // namespace
