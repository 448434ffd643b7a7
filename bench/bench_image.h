// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The benchmarks' image: xorshift32 bytes from a fixed seed, so that every run and every
// benchmark programs the same data, with hardly an FFh byte that a pass could skip.
#include <cstdint>

class BenchImage {
 public:
  uint8_t next() {
    x_ ^= x_ << 13, x_ ^= x_ >> 17, x_ ^= x_ << 5;
    return static_cast<uint8_t>(x_);
  }

 private:
  uint32_t x_ = 0x2545f491;
};
