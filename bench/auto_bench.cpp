// SPDX-License-Identifier: GPL-3.0-or-later
// AUTO of a 27C010 (Intel "27010": family "271000", 128 KiB, quick-pulse) in eight sockets, run
// through the menu's own AUTO command. Prints the wall time, the simulated time, and the
// simulated time against the sum of the pulse widths the algorithm asked for (what the pulses
// alone would take on the real card).
#include <cstdio>

#include "bench/auto_run.h"

int main() {
  const int intel = 5;
  const AutoRun r = run_auto(intel, "27010", DriverHolds{});
  if (!r.started) return 1;
  std::printf("AUTO, 27C010 (quick-pulse), 131072 bytes, 8 sockets, through the AUTO command\n");
  std::printf("  wall time            %.3f s (target under 1.5 s)\n", r.wall_s);
  std::printf("  simulated time       %.1f s\n", r.card_s);
  std::printf("  program pulses       %llu, %llu units of 0.1 ms\n", (unsigned long long)r.pulses,
              (unsigned long long)r.units);
  std::printf("  pulse widths needed  %.1f s\n", r.pulseWidths_s);
  std::printf("  simulated / pulses   %.2f\n", r.pulseWidths_s > 0 ? r.card_s / r.pulseWidths_s : 0.0);
  std::printf("  result lines         %s\n", r.allOk ? "all eight OK" : "NOT all OK");
  return r.allOk ? 0 : 1;
}
