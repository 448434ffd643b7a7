// SPDX-License-Identifier: GPL-3.0-or-later
// Chip addresses to buffer indexes: the lanes, the wrap at the buffer's end, and indexes the lane
// doubling or a chip larger than the buffer puts past the end, which are taken modulo the size.
#include <gtest/gtest.h>

#include <vector>

#include "catalogue/catalogue.h"
#include "operations/chip_passes.h"
#include "support/eprog_fixture.h"

namespace {

// A card that answers every read with one value and keeps no log, for walks over whole chips.
class QuietPorts : public PortIo {
 public:
  void port_out(uint16_t, uint8_t) override { now_ns_ += 1'000; }
  uint8_t port_in(uint16_t) override {
    now_ns_ += 1'000;
    return value;
  }
  void hold_ns(uint64_t duration_ns) override { now_ns_ += duration_ns; }
  uint64_t clock_ns() override { return now_ns_; }

  uint8_t value = 0xff;

 private:
  uint64_t now_ns_ = 0;
};

struct IndexCase {
  uint32_t bufferBytes;
  uint32_t chipStart;
  uint32_t bufferStart;
  InterleaveMode mode;
  uint32_t chipAddress;
  uint32_t index;
};

TEST(BufferIndex, LanesWrapAndIndexesPastTheEnd) {
  using M = InterleaveMode;
  const IndexCase cases[] = {
      {0x10000, 0, 0x100, M::none, 5, 0x105},
      {0x10000, 0, 0x100, M::even, 5, 0x20a},
      {0x10000, 0, 0x100, M::odd, 5, 0x20b},
      {0x10000, 0, 0, M::even, 0x7fff, 0xfffe},
      {0x10000, 0, 0, M::odd, 0x7fff, 0xffff},
      {0x10000, 0x100, 0, M::none, 0x105, 0x5},
      // bufferStart FFF0h: the range goes on at the start of the buffer.
      {0x10000, 0, 0xfff0, M::none, 0x0, 0xfff0},
      {0x10000, 0, 0xfff0, M::none, 0xf, 0xffff},
      {0x10000, 0, 0xfff0, M::none, 0x10, 0x0},
      {0x10000, 0, 0xfff0, M::none, 0x1f, 0xf},
      // The doubled offset past a 64 KiB buffer comes back to its start, in the same lane.
      {0x10000, 0, 0, M::even, 0x8000, 0x0},
      {0x10000, 0, 0, M::odd, 0x8000, 0x1},
      {0x10000, 0, 0, M::odd, 0xffff, 0xffff},
      // A 1-Mbit chip in a 64 KiB buffer: one subtraction of the size is not enough.
      {0x10000, 0, 0xffff, M::none, 0x1ffff, 0xfffe},
      {0x10000, 0, 0, M::none, 0x1ffff, 0xffff},
      {0x20000, 0, 0, M::none, 0x1ffff, 0x1ffff},
      {0x20000, 0, 0x1fff0, M::none, 0x10, 0x0},
      {0x20000, 0, 0, M::even, 0xffff, 0x1fffe},
      {0x20000, 0, 0, M::even, 0x10000, 0x0},
      {0x20000, 0, 0x8000, M::odd, 0x8000, 0x1},
  };
  for (const auto& c : cases) {
    EprogFixture f(c.bufferBytes);
    f.e.range = OperationRange{c.chipStart, 0x1ffff, c.bufferStart};
    const ChipRun run(f.ops(), c.mode);
    EXPECT_EQ(buffer_index(run, c.chipAddress), c.index)
        << "size " << std::hex << c.bufferBytes << " start " << c.bufferStart << " mode " << int(c.mode)
        << " address " << c.chipAddress;
  }
}

TEST(BufferIndex, WrapAtFff0hThroughVerify) {
  // Only buffer offsets FFF0h-FFFFh and 0-Fh hold FFh, what the chip reads; a wrong index meets 00h.
  EprogFixture f;
  f.choose_type("Intel", "2716");
  f.driver.set_skip_waits(true);
  std::fill(f.storage.begin(), f.storage.end(), 0x00);
  for (uint32_t i = 0; i < 0x10; ++i) f.byte(0xfff0 + i) = f.byte(i) = 0xff;
  f.e.range = OperationRange{0, 0x1f, 0xfff0};
  ChipRun run(f.ops());
  EXPECT_EQ(verify_pass(run), std::nullopt);

  f.byte(0x5) = 0x00;
  EXPECT_EQ(verify_pass(run), 0x15u);
}

// Every buffer size, family size, bufferStart near the edges and lane: the index of every chip
// address lies inside the buffer and is the plain lane mapping whenever that lies inside, and every pass
// touches only buffer bytes (the buffer is a heap block of exactly its size, and a 64 KiB buffer
// has no high half, so a stray index is caught by the sanitizer build or faults).
TEST(BufferIndex, NoIndexLeavesTheBuffer) {
  const uint16_t families[] = {0, 7, 4, 5, 8};  // 800h, 22D0h, 8000h, 10000h, 20000h bytes
  const InterleaveMode modes[] = {InterleaveMode::none, InterleaveMode::even, InterleaveMode::odd};
  for (const uint32_t size : {0x10000u, 0x20000u}) {
    const uint32_t starts[] = {0, 1, size / 2, size - 0x10, size - 2, size - 1};
    for (const uint16_t family : families) {
      const uint32_t chipSize = familySizes[family];
      for (const uint32_t bufferStart : starts) {
        for (const InterleaveMode mode : modes) {
          EprogFixtureOn<QuietPorts> f(size);
          f.e.selection.family = family;
          f.e.selection.typeSelected = true;
          f.tell_driver();
          f.driver.set_skip_waits(true);
          f.e.range = OperationRange{0, chipSize - 1, bufferStart};
          ChipRun run(f.ops(), mode);
          for (uint32_t a = 0; a < chipSize; ++a) {
            uint32_t offset = a + bufferStart;
            if (offset >= size) offset -= size;
            const uint32_t plain = mode == InterleaveMode::none ? offset
                                      : mode == InterleaveMode::even ? 2 * offset
                                                                     : 2 * offset + 1;
            const uint32_t index = buffer_index(run, a);
            ASSERT_LT(index, size);
            ASSERT_EQ(index, plain % size) << std::hex << size << " " << bufferStart << " " << a;
            ASSERT_EQ(index & 1, plain & 1);
          }

          // Buffer and chip agree everywhere, so every pass runs the whole range.
          std::fill(f.storage.begin(), f.storage.end(), 0x5a);
          f.ports.value = 0x5a;
          f.e.flags.checksumStale = true;
          show_range_box(f.ops());
          EXPECT_EQ(f.e.bufferChecksum, static_cast<uint16_t>(chipSize * 0x5a));
          EXPECT_EQ(verify_pass(run), std::nullopt);
          read_pass(run);
          program_pass(run);
          EXPECT_FALSE(compare_listing(run));
        }
      }
    }
  }
}

}  // namespace
