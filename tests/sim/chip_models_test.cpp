// SPDX-License-Identifier: GPL-3.0-or-later
// Every modelled part, on its own pins: it reads and programs (or writes) in the modes of its
// datasheet, and a wrong line or level leaves it unmoved the way a real part would be.
#include <gtest/gtest.h>

#include <string>

#include "catalogue/catalogue.h"
#include "chip_bench.h"

namespace {

struct PartUnderTest {
  uint16_t family;
  uint16_t vppIndex;
  uint16_t algorithm;
};

// The first catalogue type of every family that has one: its Vpp and algorithm rate the part.
std::vector<PartUnderTest> parts() {
  std::vector<PartUnderTest> out;
  for (uint16_t f = 0; f < familyCount; ++f) {
    for (int m = 0; m < manufacturerCount && (out.empty() || out.back().family != f); ++m)
      for (int t = 0; t < typeLists[m].count; ++t)
        if (typeLists[m].types[t].family == f) {
          out.push_back({f, typeLists[m].types[t].vpp, typeLists[m].types[t].algorithm});
          break;
        }
  }
  return out;
}

std::string name(const PartUnderTest& p) { return std::string("family ") + std::to_string(p.family) + " " + familyNames[p.family]; }

constexpr uint32_t cell = 0x155;

TEST(ChipModels, EveryCatalogueFamilyButTheTwoWithoutTypesHasAPart) {
  for (uint16_t f = 0; f < familyCount; ++f) EXPECT_EQ(datasheet_for_family(f) == nullptr, f == 6 || f == 10) << f;
  EXPECT_EQ(parts().size(), 14u);
}

TEST(ChipModels, ProgramAndReadInTheDatasheetModes) {
  for (const PartUnderTest& p : parts()) {
    SCOPED_TRACE(name(p));
    ChipBench b(p.family, p.vppIndex, p.algorithm);
    EXPECT_EQ(b.read(cell), 0xff) << "erased";
    // A weak cell needs several pulses; five pulses of the rated width program any cell.
    for (int i = 0; i < 6; ++i) b.program_rated(cell, 0x5a);
    if (b.datasheet().modes == ModeTable::eepromWrite) b.wait(b.datasheet().writeCycle_ns);
    EXPECT_EQ(b.read(cell), 0x5a);
    EXPECT_EQ(b.read(cell + 1), 0xff) << "the neighbour";
    EXPECT_FALSE(b.read(cell, false).has_value()) << "read strobe left inactive: the outputs float";
    b.logic(b.ce(), true);
    b.apply();
    EXPECT_FALSE(b.outputs().has_value()) << "deselected: the outputs float";
    b.read(cell);
    b.vcc(0);
    b.apply();
    EXPECT_FALSE(b.outputs().has_value()) << "no Vcc";
  }
}

TEST(ChipModels, EpromsTakeNoDataFromWrongPulsesOrVoltages) {
  for (const PartUnderTest& p : parts()) {
    ChipBench probe(p.family, p.vppIndex, p.algorithm);
    if (probe.datasheet().modes == ModeTable::eepromWrite) continue;
    SCOPED_TRACE(name(p));
    const ChipRatings r = probe.chip->ratings();
    struct Wrong {
      const char* what;
      uint64_t pulse_ns;
      uint16_t vpp_mv;
      std::optional<PinRole> vppPin;
      bool oeActive = false;
    };
    const Wrong wrongs[] = {
        {"too short a pulse", r.pulse_ns * 3 / 10, r.vpp_mv, {}},
        {"Vpp too low", r.pulse_ns, uint16_t(r.vppMin_mv - 300), {}},
        {"Vpp at 5 V", r.pulse_ns, 5'000, {}},
        {"Vpp on an address pin", r.pulse_ns, r.vpp_mv, PinRole::a10},
        {"read strobe active during the pulse", r.pulse_ns, r.vpp_mv, {}, true},
    };
    for (const Wrong& w : wrongs) {
      SCOPED_TRACE(w.what);
      ChipBench b(p.family, p.vppIndex, p.algorithm);
      if (w.oeActive && !b.has(PinRole::oe)) continue;
      for (int i = 0; i < 26; ++i) b.program(cell, 0x00, w.pulse_ns, w.vpp_mv, w.vppPin, w.oeActive);
      EXPECT_EQ(b.chip->cells()[cell], 0xff);
    }
  }
}

TEST(ChipModels, VppWellAboveTheRatingRuinsAnEprom) {
  for (const PartUnderTest& p : parts()) {
    ChipBench b(p.family, p.vppIndex, p.algorithm);
    if (b.datasheet().modes == ModeTable::eepromWrite) continue;
    SCOPED_TRACE(name(p));
    b.program(cell, 0x0f, b.chip->ratings().pulse_ns, uint16_t(b.chip->ratings().vpp_mv + 2'000));
    EXPECT_TRUE(b.chip->damaged());
    EXPECT_NE(b.read(cell + 1), 0xff) << "a damaged part reads back wrong, even where nothing was programmed";
  }
}

TEST(ChipModels, EpromProgrammingOnlyClearsBitsAndAddsUpPulses) {
  ChipBench b(2, 4, 3);  // 2764A, 12.5 V, 1 ms pulses
  for (int i = 0; i < 6; ++i) b.program_rated(cell, 0x0f);
  for (int i = 0; i < 6; ++i) b.program_rated(cell, 0xf0);
  EXPECT_EQ(b.read(cell), 0x00);

  // Half-width pulses still count, two of them make one.
  ChipBench weak(2, 4, 3, ChipFaults{{}, {}, {{cell, 3}}});
  for (int i = 0; i < 5; ++i) weak.program(cell, 0x42, weak.chip->ratings().pulse_ns / 2, weak.chip->ratings().vpp_mv);
  EXPECT_EQ(weak.read(cell), 0xff) << "2.5 pulses' worth on a cell that needs 3";
  weak.program(cell, 0x42, weak.chip->ratings().pulse_ns / 2, weak.chip->ratings().vpp_mv);
  EXPECT_EQ(weak.read(cell), 0x42);
}

TEST(ChipModels, CellsNeedAVaryingNumberOfPulses) {
  ChipBench b(8, 3, 5);  // 27C010, 12.75 V, 100 us pulses
  int tookOne = 0, neededMore = 0;
  for (uint32_t a = 0; a < 400; ++a) {
    b.program_rated(a, 0x00);
    (b.read(a) == 0x00 ? tookOne : neededMore)++;
  }
  EXPECT_GT(tookOne, 300);
  EXPECT_GT(neededMore, 10);
}

TEST(ChipModels, FaultsOfACell) {
  ChipFaults faults;
  faults.stuck.push_back({0x10, 0x81, 0x01});
  faults.neverPrograms.push_back(0x20);
  ChipBench b(3, 4, 3, faults);  // 27128A
  for (int i = 0; i < 6; ++i) {
    b.program_rated(0x10, 0x00);
    b.program_rated(0x20, 0x00);
  }
  EXPECT_EQ(b.read(0x10), 0x01) << "bit 0 stuck at 1, bit 7 stuck at 0";
  EXPECT_EQ(b.read(0x20), 0xff);
}

TEST(ChipModels, EepromsWriteAnyValueAfterTheirWriteCycle) {
  for (uint16_t family : {13, 14, 15}) {
    SCOPED_TRACE(familyNames[family]);
    ChipBench b(family, 5, 1);
    b.program(cell, 0x00, 1'000'000, 0);
    b.wait(b.datasheet().writeCycle_ns);
    ASSERT_EQ(b.read(cell), 0x00);

    b.program(cell, 0xff, 1'000'000, 0);
    EXPECT_EQ(b.read(cell), 0x00) << "a read during the write cycle still shows the old byte";
    b.program(cell, 0x33, 1'000'000, 0);
    b.wait(b.datasheet().writeCycle_ns);
    EXPECT_EQ(b.read(cell), 0xff) << "1 bits written; the write during the cycle was ignored";

    // OE low or CE high during the WE pulse inhibits the write.
    for (const bool oeLow : {true, false}) {
      b.vcc(5'000);
      b.address(cell);
      b.data(0x12);
      b.logic(PinRole::oe, !oeLow);
      b.logic(PinRole::ce, !oeLow);
      b.logic(PinRole::we, false);
      b.apply();
      b.wait(1'000'000);
      b.logic(PinRole::we, true);
      b.wait(b.datasheet().writeCycle_ns);
    }
    EXPECT_EQ(b.read(cell), 0xff);
  }
}

}  // namespace
