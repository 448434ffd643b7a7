// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// Bit changes of the register images, spelled as the pin sequences read: set, clear, assign.
#include <cstdint>

inline void set_bits(uint8_t& image, uint8_t mask) { image = static_cast<uint8_t>(image | mask); }
inline void clear_bits(uint8_t& image, uint8_t mask) { image = static_cast<uint8_t>(image & ~mask); }
inline void assign_bits(uint8_t& image, uint8_t mask, bool on) {
  if (on) set_bits(image, mask);
  else clear_bits(image, mask);
}
