// SPDX-License-Identifier: GPL-3.0-or-later
#include "shell/hold_settings.h"

#include <cstring>

namespace {
// The value as the message shows it: a control byte (or any byte outside ASCII) as "?".
std::string shown(const std::string& text) {
  std::string out = text;
  for (char& c : out)
    if (static_cast<unsigned char>(c) < 0x20 || static_cast<unsigned char>(c) >= 0x7f) c = '?';
  return out;
}

// Digits only: no sign, no blanks, no exponent, at most 9 of them so that nothing overflows.
bool parse_us(const std::string& text, uint64_t& value) {
  if (text.empty() || text.size() > 9) return false;
  value = 0;
  for (char c : text) {
    if (c < '0' || c > '9') return false;
    value = value * 10 + uint64_t(c - '0');
  }
  return true;
}

bool read_hold(const EnvLookup& env, const char* name, uint64_t floor_ns, uint64_t& hold_ns, std::string& error) {
  const char* raw = env(name);
  if (!raw || !*raw) return true;
  const std::string text(raw, strnlen(raw, 64));
  const uint64_t floor_us = floor_ns / 1'000;
  uint64_t us = 0;
  if (parse_us(text, us) && us >= floor_us && us <= holdCeiling_us) {
    hold_ns = us * 1'000;
    return true;
  }
  error = std::string(name) + "=" + shown(text) + ": give whole microseconds from " + std::to_string(floor_us) +
          " (the floor: the shortest hold at which every simulated part still gets its datasheet set-up and hold times) to " +
          std::to_string(holdCeiling_us) + "; unset, the hold is " + std::to_string(hold_ns / 1'000) + " us";
  return false;
}
}  // namespace

bool holds_from_environment(const EnvLookup& env, DriverHolds& holds, std::string& error) {
  return read_hold(env, "EPROG_SETTLE_US", settleHoldFloor_ns, holds.settle_ns, error) &&
         read_hold(env, "EPROG_SUPPLY_US", supplyHoldFloor_ns, holds.supply_ns, error);
}
