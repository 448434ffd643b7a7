// SPDX-License-Identifier: GPL-3.0-or-later
// Finds the floor of the driver's settle and supply holds: every catalogue combination of family,
// Vpp and algorithm programs 256 addresses into eight sockets and reads them back on the
// simulated card at the default holds, with the settle hold stepped up from 0 (the supply hold at
// its default), then the supply hold stepped up from 0 with the settle hold at its floor, then a
// few longer holds. Prints the datasheet times the chips were not given at each step and the
// holds at which none is missed; exits 1 when the default holds miss one or when that is not the
// floor the driver enforces.
#include <cstdio>
#include <vector>

#include "adapter/adapter_driver.h"
#include "catalogue/catalogue.h"
#include "support/timing_walk.h"

namespace {

struct Outcome {
  std::vector<TimingViolations> violations;  // by combination
  int wrongSockets = 0;
};

Outcome run_all(const DriverHolds& holds) {
  Outcome o;
  for (const Combination& c : programmable_combinations()) {
    const WalkOutcome w = walk_combination(c, holds);
    o.violations.push_back(w.violations);
    o.wrongSockets += w.wrongSockets;
  }
  return o;
}

void print_violations(const Combination& c, const TimingViolations& v) {
  std::printf("    family %2u %-7s Vpp %-6s %-16s", index_of(c.family), familyNames[index_of(c.family)], vppTexts[index_of(c.vpp)], algorithmTexts[index_of(c.algorithm)]);
  for (int k = 0; k < timingCheckCount; ++k)
    if (v.count[k]) std::printf(" %s %llu", timing_check_symbol(TimingCheck(k)), (unsigned long long)v.count[k]);
  std::printf("\n");
}

// Clean: every socket reads back and no part missed any of its datasheet times.
bool clean_at(const DriverHolds& holds) {
  const Outcome o = run_all(holds);
  const std::vector<Combination> cs = programmable_combinations();
  uint64_t total = 0;
  for (size_t i = 0; i < cs.size(); ++i) {
    if (o.violations[i].times_missed()) print_violations(cs[i], o.violations[i]);
    total += o.violations[i].times_missed();
  }
  std::printf("  settle %5.1f us, supply %5.1f us: %llu times missed, %d sockets read back wrong\n", holds.settle_ns / 1e3,
              holds.supply_ns / 1e3, (unsigned long long)total, o.wrongSockets);
  return total == 0 && o.wrongSockets == 0;
}

}  // namespace

int main() {
  std::printf("Default holds:\n");
  const bool defaultClean = clean_at(DriverHolds{});
  // Up from 0 until every part gets its times; then a few longer holds, which must stay clean.
  std::printf("Settle hold stepped up from 0, supply hold %.0f us:\n", supplyHold_ns / 1e3);
  uint64_t settleFloor_ns = 0;
  while (settleFloor_ns < settleHold_ns && !clean_at({settleFloor_ns, supplyHold_ns})) settleFloor_ns += 1'000;
  std::printf("Supply hold stepped up from 0, settle hold %.0f us:\n", settleFloor_ns / 1e3);
  uint64_t supplyFloor_ns = 0;
  while (supplyFloor_ns < supplyHold_ns && !clean_at({settleFloor_ns, supplyFloor_ns})) supplyFloor_ns += 1'000;
  std::printf("Longer holds:\n");
  bool longerClean = true;
  for (const DriverHolds h : {DriverHolds{settleFloor_ns + 1'000, supplyFloor_ns}, DriverHolds{5'000, 10'000},
                              DriverHolds{10'000, supplyFloor_ns}, DriverHolds{settleFloor_ns, 50'000}})
    longerClean &= clean_at(h);
  std::printf("Floor: settle %.0f us, supply %.0f us (the driver refuses less: %.0f us and %.0f us)\n",
              settleFloor_ns / 1e3, supplyFloor_ns / 1e3, settleHoldFloor_ns / 1e3, supplyHoldFloor_ns / 1e3);
  return defaultClean && longerClean && settleFloor_ns == settleHoldFloor_ns && supplyFloor_ns == supplyHoldFloor_ns ? 0 : 1;
}
