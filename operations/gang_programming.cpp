// SPDX-License-Identifier: GPL-3.0-or-later
#include "operations/gang_programming.h"

#include "catalogue/catalogue.h"

namespace {

// A byte gets at most 26 main pulses: another one follows a mismatch while k is at most 24.
constexpr int lastRetryCount = 24;
constexpr uint16_t interactivePulseUnits = 10;

bool any_socket_active(const bool (&socketActive)[8]) {
  for (bool active : socketActive) {
    if (active) return true;
  }
  return false;
}

// Pulses the byte until every position still in play reads it back, or a position is given up
// after 26 pulses. Returns the pulse counter k (pulses given minus one).
int pulse_until_read_back(AdapterDriver& d, uint8_t b, bool (&socketActive)[8], uint64_t& pulses) {
  int k = 0;
  for (;;) {
    d.chip_set_pulse_units(1);
    d.chip_program_pulse(b);
    ++pulses;
    bool again = false;
    for (int p = 0; p < 8 && !again; ++p) {
      if (!socketActive[p] || d.chip_read_socket(socketSelectPatterns[p]) == b) continue;
      if (k <= lastRetryCount) {
        ++k;
        again = true;
      } else {
        socketActive[p] = false;
      }
    }
    if (!again) return k;
  }
}

}  // namespace

ByteOutcome program_gang_byte(AdapterDriver& d, const ProgrammingMethod& method, uint8_t b, bool (&socketActive)[8],
                              uint64_t& pulses) {
  // An EPROM byte left at FFh is already in the erased state; an EEPROM cell may hold anything.
  if (!family_is_eeprom(method.family) && b == erasedByte) return ByteOutcome::programmed;
  if (method.algorithm == Algorithm::interactive) {
    d.chip_set_pulse_units(interactivePulseUnits);
    d.chip_program_pulse(b);
    ++pulses;
    return ByteOutcome::programmed;
  }
  const int k = pulse_until_read_back(d, b, socketActive, pulses);
  if (method.algorithm == Algorithm::intelligent) {
    d.chip_set_pulse_units(static_cast<uint16_t>(3 * k + 3));
    d.chip_program_pulse(b);
    ++pulses;
  } else if (method.algorithm == Algorithm::quickPulse) {
    d.chip_set_pulse_units(static_cast<uint16_t>(k + 1));
    d.chip_program_pulse(b);
    ++pulses;
  }
  if (d.adapter_over_current()) return ByteOutcome::overCurrent;
  return any_socket_active(socketActive) ? ByteOutcome::programmed : ByteOutcome::allGivenUp;
}

ProgramPassResult program_gang_pass(AdapterDriver& d, const ProgrammingMethod& method, const ProgramSource& source,
                                    bool (&socketActive)[8], const std::function<void(uint32_t)>& progress) {
  ProgramPassResult result;
  for (bool& active : socketActive) active = true;
  d.chip_power_on();
  d.chip_enter_program_mode();
  const uint32_t count = source.count();
  for (uint32_t i = 0; i < count; ++i) {
    const uint32_t a = source.address(i);
    if (progress) progress(a);
    d.chip_set_address(static_cast<uint16_t>(a & 0xffff), static_cast<uint16_t>(a >> 16));
    result.lastAddress = a;
    result.bytesTaken = i + 1;
    result.end = program_gang_byte(d, method, source.value(a), socketActive, result.pulses);
    if (result.end != ByteOutcome::programmed) break;
  }
  return result;
}
