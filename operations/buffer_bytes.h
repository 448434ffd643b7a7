// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The bytes of the memory buffer as the chip operations see them: the two 64 KiB halves, picked by
// bit 16 of a buffer address, and the size. The buffer that owns the mapping lends this view to
// each operation; the halves stay where they are for the whole run.
#include <cstdint>

struct BufferBytes {
  uint8_t* lowHalf = nullptr;   // buffer bytes 00000h..0FFFFh
  uint8_t* highHalf = nullptr;  // buffer bytes 10000h..1FFFFh, only in a 128 KiB buffer
  uint32_t sizeBytes = 0;

  // Callers pass only addresses below sizeBytes.
  uint8_t& at(uint32_t address) const {
    return address >= 0x10000 ? highHalf[address - 0x10000] : lowHalf[address & 0xffff];
  }
};
