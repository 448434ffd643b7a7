// SPDX-License-Identifier: GPL-3.0-or-later
// The driver against the chips' datasheet times: every family programs and reads back at the
// default holds and at the floor without missing one; below the floor the parts count what they
// missed and show it.
#include <gtest/gtest.h>

#include "support/timing_walk.h"

namespace {

TEST(DatasheetTiming, EveryFamilyGetsItsTimesAtTheDefaultAndAtTheFloor) {
  for (const DriverHolds holds : {DriverHolds{}, DriverHolds{settleHoldFloor_ns, supplyHoldFloor_ns}})
    for (const Combination& c : programmable_combinations()) {
      const WalkOutcome o = walk_combination(c, holds, 64);
      EXPECT_TRUE(o.violations.times_missed() == 0 && o.wrongSockets == 0)
          << "settle " << holds.settle_ns << " ns, supply " << holds.supply_ns << " ns: " << describe(c, o);
    }
}

// With no settle hold at all, a strobe edge follows its address or CE write by one port access
// (1 us, half of the 2 us that the datasheets ask for).
TEST(DatasheetTiming, BelowTheFloorThePartsCountAndShowIt) {
  struct Case {
    Combination combination;
    TimingCheck missed;
    bool readsWrong;  // the miss costs the pulse (set-up) or moves it (address hold)
  };
  const Case cases[] = {
      // 2764, 21 V, 50 ms: CE falls just before PGM
      {{Family::f2764, Vpp::v21_0, Algorithm::normal50ms}, TimingCheck::ceSetup, true},
      {{Family::f27301, Vpp::v12_75, Algorithm::quickPulse}, TimingCheck::ceSetup, true},
      // 2716: the next address right after the pulse
      {{Family::f2716, Vpp::v25_0, Algorithm::normal50ms}, TimingCheck::addressHold, true},
      // 27512 quick-pulse: counted, the cell keeps its byte
      {{Family::f27512, Vpp::v12_75, Algorithm::quickPulse}, TimingCheck::dataHold, false},
  };
  for (const Case& k : cases) {
    const WalkOutcome o = walk_combination(k.combination, {0, supplyHold_ns}, 64);
    SCOPED_TRACE(describe(k.combination, o));
    EXPECT_GT(o.violations[k.missed], 0u);
    EXPECT_EQ(o.wrongSockets > 0, k.readsWrong);
  }
}

}  // namespace
