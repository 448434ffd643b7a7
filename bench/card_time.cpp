// SPDX-License-Identifier: GPL-3.0-or-later
// Card time of AUTO in eight sockets at the default driver holds and at their floor, against the
// sum of the program pulses' widths, for a 27C256, a 27C512 and a 27C010 with the quick-pulse
// algorithm, beside the whole-chip programming time that the makers quote for one chip. The card
// time is simulated time: what the real card would take with the same holds.
#include <cstdio>

#include "bench/auto_run.h"

namespace {
struct Part {
  int manufacturer;
  const char* type;
  const char* shown;
  double quoted_s;  // AMD's typical whole-chip programming time (Flashrite), one chip
};
}  // namespace

int main() {
  const int intel = 5, fujitsu = 3;
  const Part parts[] = {
      {intel, "27C256", "27C256 (Intel)", 4},
      {fujitsu, "27C512", "27C512 (Fujitsu)", 8},
      {intel, "27010", "27C010 (Intel 27010)", 16},
  };
  const DriverHolds floor{settleHoldFloor_ns, supplyHoldFloor_ns};
  std::printf("AUTO in 8 sockets, quick-pulse; holds settle/supply: default %.0f/%.0f us, floor %.0f/%.0f us\n",
              settleHold_ns / 1e3, supplyHold_ns / 1e3, floor.settle_ns / 1e3, floor.supply_ns / 1e3);
  std::printf("%-22s | %-30s | %-30s | %10s | %s\n", "", "default holds", "floor", "", "datasheet");
  std::printf("%-22s | %8s %8s %6s %6s | %8s %8s %6s %6s | %10s | %s\n", "part", "card s", "pulses s", "ratio", "pulses",
              "card s", "pulses s", "ratio", "pulses", "violations", "one chip s");
  bool ok = true;
  for (const Part& p : parts) {
    const AutoRun atDefault = run_auto(p.manufacturer, p.type, DriverHolds{});
    const AutoRun atFloor = run_auto(p.manufacturer, p.type, floor);
    if (!atDefault.started || !atFloor.started) {
      std::fprintf(stderr, "card_time: no type %s\n", p.type);
      return 1;
    }
    ok &= atDefault.allOk && atFloor.allOk;
    std::printf("%-22s | %8.1f %8.1f %5.2fx %5.2fM | %8.1f %8.1f %5.2fx %5.2fM | %10llu | %.0f%s\n", p.shown, atDefault.card_s,
                atDefault.pulseWidths_s, atDefault.card_s / atDefault.pulseWidths_s, atDefault.pulses / 1e6, atFloor.card_s,
                atFloor.pulseWidths_s, atFloor.card_s / atFloor.pulseWidths_s, atFloor.pulses / 1e6,
                (unsigned long long)(atDefault.violations.times_missed() + atFloor.violations.times_missed()), p.quoted_s,
                atDefault.allOk && atFloor.allOk ? "" : "  NOT all sockets OK");
  }
  std::printf("card s: simulated card time of the whole AUTO; pulses s: the sum of the pulse widths the algorithm asked for;\n"
              "ratio: the one over the other; pulses: program pulses given, in millions; violations: datasheet times missed.\n");
  return ok ? 0 : 1;
}
