// SPDX-License-Identifier: GPL-3.0-or-later
// Pulses and power-up waits are timed by counting periods of the card's own timebases on base+6,
// never by the PC's clock, so a pulse is as long on a slow PC as on a fast one.
#include <algorithm>

#include "adapter/adapter_driver.h"
#include "adapter/card_registers.h"

namespace {
// An 8-bit count of periods where 0 stands for 256.
unsigned periods_of(uint8_t count) { return count == 0 ? 256u : count; }
}  // namespace

void AdapterDriver::chip_set_pulse_units(uint16_t n) { state_.pulseUnits = static_cast<uint8_t>(n & 0xff); }

void AdapterDriver::wait_timebase(uint8_t n) {
  if (skipWaits_) return;
  wait_edges(programTimebaseBit, periods_of(n), programTimebasePeriod_ns);
}

void AdapterDriver::wait_program_pulse() {
  if (skipWaits_) return;
  switch (state_.device.algorithm) {
    case Algorithm::normal50ms: wait_edges(programTimebaseBit, 40, programTimebasePeriod_ns); return;
    case Algorithm::normal10ms: wait_edges(programTimebaseBit, 8, programTimebasePeriod_ns); return;
    case Algorithm::normal5ms: wait_edges(programTimebaseBit, 4, programTimebasePeriod_ns); return;
    case Algorithm::quickPulse:
      wait_edges(fastTimebaseBit, periods_of(state_.pulseUnits), fastTimebasePeriod_ns);
      return;
    case Algorithm::intelligent:
    case Algorithm::interactive: break;
  }
  // Intelligent, interactive, and any index outside the table: pulseUnits of the program timebase.
  wait_edges(programTimebaseBit, periods_of(state_.pulseUnits), programTimebasePeriod_ns);
}

// Each period: wait for the bit to be 1, then 0, then 1 again, so the wait ends on the n-th rising
// edge that follows a falling edge seen during the wait (the first high level only synchronises).
void AdapterDriver::wait_edges(uint8_t bit, unsigned periods, uint64_t period_ns) {
  const uint8_t mask = static_cast<uint8_t>(1u << bit);
  const uint64_t limit_ns = std::max(timebaseStallLimit_ns, 800 * period_ns);
  for (unsigned i = 0; i < periods; ++i) {
    wait_level(mask, true, limit_ns);
    wait_level(mask, false, limit_ns);
    wait_level(mask, true, limit_ns);
  }
}

// A card that stopped clocking would keep the chips powered for ever: a level that outlasts the
// limit on the backend's clock ends the wait with TimebaseStalled.
void AdapterDriver::wait_level(uint8_t mask, bool high, uint64_t limit_ns) {
  const uint64_t start_ns = io_.clock_ns();
  while (((read_status() & mask) != 0) != high) {
    if (io_.clock_ns() - start_ns > limit_ns) throw TimebaseStalled{};
  }
}
