// SPDX-License-Identifier: GPL-3.0-or-later
// Every modelled part, on its own pins: it reads and programs (or writes) in the modes of its
// datasheet, and a wrong line or level leaves it unmoved the way a real part would be.
#include <gtest/gtest.h>

#include <string>

#include "catalogue/catalogue.h"
#include "chip_bench.h"

namespace {

// Puts modelled parts on a ChipBench one at a time and judges them by the bytes they drive, their
// cells and their damage flag. parts() takes one type per family from the catalogue for the
// sweeps; the other tests name their parts, because their expected numbers depend on the rating. A
// bench is built anew for each part, since programmed cells and damage stay with a chip. After
// program() a read() can follow directly, as it sets supplies and strobes itself, but an EEPROM
// must first be given its write cycle.
struct PartUnderTest {
  Family family;
  Vpp vpp;
  Algorithm algorithm;
};

// The first catalogue type of every family that has one: its Vpp and algorithm rate the part.
std::vector<PartUnderTest> parts() {
  std::vector<PartUnderTest> out;
  for (uint16_t i = 0; i < familyCount; ++i) {
    const Family f = Family(i);
    // The break below only leaves the type list of one manufacturer; this condition ends the
    // search over manufacturers once the last entry of out is of family f. A family without types
    // adds nothing.
    for (int m = 0; m < manufacturerCount && (out.empty() || out.back().family != f); ++m)
      for (int t = 0; t < typeLists[m].count; ++t)
        if (typeLists[m].types[t].family == f) {
          out.push_back({f, typeLists[m].types[t].vpp, typeLists[m].types[t].algorithm});
          break;
        }
  }
  return out;
}

std::string name(const PartUnderTest& p) {
  return std::string("family ") + std::to_string(index_of(p.family)) + " " + familyNames[index_of(p.family)];
}

// Lies below 0x800, so it exists even in the 2K bytes of a 2716. Its neighbour 0x156 differs from
// it in the two lowest address bits.
constexpr uint32_t cell = 0x155;

TEST(ChipModels, EveryCatalogueFamilyButTheTwoWithoutTypesHasAPart) {
  for (uint16_t f = 0; f < familyCount; ++f)
    EXPECT_EQ(datasheet_for_family(Family(f)) == nullptr, Family(f) == Family::f27513 || Family(f) == Family::f271024) << f;
  // The sweeps run over parts(), so a family that lost its catalogue types would drop out of them
  // unnoticed; the count catches that.
  EXPECT_EQ(parts().size(), 14u);
}

TEST(ChipModels, ProgramAndReadInTheDatasheetModes) {
  for (const PartUnderTest& p : parts()) {
    SCOPED_TRACE(name(p));
    ChipBench b(p.family, p.vpp, p.algorithm);
    EXPECT_EQ(b.read(cell), 0xff) << "erased";
    // A weak cell needs several pulses; five pulses of the rated width program any cell.
    for (int i = 0; i < 6; ++i) b.program_rated(cell, 0x5a);
    // Until the write cycle is over an EEPROM answers a read with polling data instead of the
    // stored byte.
    if (b.datasheet().modes == ModeTable::eepromWrite) b.wait(b.datasheet().writeCycle_ns);
    EXPECT_EQ(b.read(cell), 0x5a);
    EXPECT_EQ(b.read(cell + 1), 0xff) << "the neighbour";
    EXPECT_FALSE(b.read(cell, false).has_value()) << "read strobe left inactive: the outputs float";
    b.logic(b.ce(), true);
    b.apply();
    EXPECT_FALSE(b.outputs().has_value()) << "deselected: the outputs float";
    // Back to full read mode, so that the missing Vcc is the only reason left for the outputs to
    // float.
    b.read(cell);
    b.vcc(0);
    b.apply();
    EXPECT_FALSE(b.outputs().has_value()) << "no Vcc";
  }
}

TEST(ChipModels, EpromsTakeNoDataFromWrongPulsesOrVoltages) {
  for (const PartUnderTest& p : parts()) {
    // Serves only for the mode table and the ratings from which the wrong values are derived; it
    // is never pulsed.
    ChipBench probe(p.family, p.vpp, p.algorithm);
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
      ChipBench b(p.family, p.vpp, p.algorithm);
      // Where OE shares its pin with Vpp there is no separate read strobe to hold low, so the case
      // does not apply.
      if (w.oeActive && !b.has(PinRole::oe)) continue;
      // Pulses add up in a cell, so one harmless pulse would prove little. At 30 % width, 26 of
      // them come to 7.8 rated pulses, more than the six that program a cell above; the cell stays
      // erased only if such short pulses are dropped and not summed. The data 0x00 would show a
      // change in any bit.
      for (int i = 0; i < 26; ++i) b.program(cell, 0x00, w.pulse_ns, w.vpp_mv, w.vppPin, w.oeActive);
      EXPECT_EQ(b.chip->cells()[cell], 0xff);
    }
  }
}

TEST(ChipModels, VppWellAboveTheRatingRuinsAnEprom) {
  for (const PartUnderTest& p : parts()) {
    ChipBench b(p.family, p.vpp, p.algorithm);
    if (b.datasheet().modes == ModeTable::eepromWrite) continue;
    SCOPED_TRACE(name(p));
    // 2 V over the rating is beyond the absolute maximum in each class tested below: 25 V becomes
    // 27 V against 26.5 V, 21 V becomes 23 V against 22 V, and 12.5 V becomes 14.5 V against 14 V.
    b.program(cell, 0x0f, b.chip->ratings().pulse_ns, uint16_t(b.chip->ratings().vpp_mv + 2'000));
    EXPECT_TRUE(b.chip->damaged());
    EXPECT_NE(b.read(cell + 1), 0xff) << "a damaged part reads back wrong, even where nothing was programmed";
  }
}

// The absolute maximum ratings of the datasheets, just at and just above: Vpp 26.5 V (ST M2716),
// 22 V (NTE2764), 14.0 V (Atmel AT27C256R, ST M27C256B); Vcc 6 V on the NMOS 2716 (ST M2716,
// NTE2716), 7 V on the later parts.
TEST(ChipModels, AbsoluteMaximumRatings) {
  // The limit follows the Vpp rating as well as the family: the 2764 stands here with 22 V when
  // rated for 21 V and with 14 V when rated for 13 V.
  struct Case {
    PartUnderTest part;
    bool onVpp;  // the Vpp pin, or else Vcc
    uint16_t max_mv;
  } const cases[] = {
      {{Family::f2716, Vpp::v25_0, Algorithm::normal50ms}, true, 26'500},
      {{Family::f2764, Vpp::v21_0, Algorithm::normal50ms}, true, 22'000},
      {{Family::f2764, Vpp::v13_0, Algorithm::intelligent}, true, 14'000},
      {{Family::f27256, Vpp::v12_75, Algorithm::quickPulse}, true, 14'000},
      {{Family::f271000, Vpp::v12_5, Algorithm::intelligent}, true, 14'000},
      {{Family::f2716, Vpp::v25_0, Algorithm::normal50ms}, false, 6'000},
      {{Family::f2764, Vpp::v21_0, Algorithm::normal50ms}, false, 7'000},
      {{Family::f2864A, Vpp::v5_0, Algorithm::normal10ms}, false, 7'000},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(name(c.part) + (c.onVpp ? " Vpp " : " Vcc ") + std::to_string(c.max_mv));
    for (const uint16_t mv : {c.max_mv, uint16_t(c.max_mv + 100)}) {
      // A new chip for each voltage, so that the verdict at the maximum and the one 100 mV above
      // it are independent.
      ChipBench b(c.part.family, c.part.vpp, c.part.algorithm);
      // While Vpp is under test Vcc stays at 5 V, below its own limits, so damage can only come
      // from the Vpp pin.
      b.vcc(c.onVpp ? 5'000 : mv);
      if (c.onVpp) b.vpp_on(PinRole::vpp, mv);
      b.apply();
      EXPECT_EQ(b.chip->damaged(), mv > c.max_mv) << mv;
    }
  }
}

TEST(ChipModels, EpromProgrammingOnlyClearsBitsAndAddsUpPulses) {
  ChipBench b(Family::f2764, Vpp::v12_5, Algorithm::intelligent);  // 2764A
  for (int i = 0; i < 6; ++i) b.program_rated(cell, 0x0f);
  // The 1 bits of 0xf0 cannot set what 0x0f has cleared: the cell ends at 0x0f & 0xf0 = 0x00,
  // where an overwrite would give 0xf0.
  for (int i = 0; i < 6; ++i) b.program_rated(cell, 0xf0);
  EXPECT_EQ(b.read(cell), 0x00);

  // Half-width pulses still count, two of them make one.
  ChipBench weak(Family::f2764, Vpp::v12_5, Algorithm::intelligent, ChipFaults{{}, {}, {{cell, 3}}});
  for (int i = 0; i < 5; ++i) weak.program(cell, 0x42, weak.chip->ratings().pulse_ns / 2, weak.chip->ratings().vpp_mv);
  EXPECT_EQ(weak.read(cell), 0xff) << "2.5 pulses' worth on a cell that needs 3";
  // The sixth half pulse brings the sum to 3.0, just what the cell needs.
  weak.program(cell, 0x42, weak.chip->ratings().pulse_ns / 2, weak.chip->ratings().vpp_mv);
  EXPECT_EQ(weak.read(cell), 0x42);
}

TEST(ChipModels, CellsNeedAVaryingNumberOfPulses) {
  ChipBench b(Family::f271000, Vpp::v12_75, Algorithm::quickPulse);  // 27C010, 100 us pulses
  int tookOne = 0, neededMore = 0;
  for (uint32_t a = 0; a < 400; ++a) {
    // One pulse per cell and no second try, so a cell that needs more still differs from 0x00 when
    // read.
    b.program_rated(a, 0x00);
    (b.read(a) == 0x00 ? tookOne : neededMore)++;
  }
  // With 400 cells in all, the two bounds together allow 11 to 99 cells that need more than one
  // pulse.
  EXPECT_GT(tookOne, 300);
  EXPECT_GT(neededMore, 10);
}

TEST(ChipModels, FaultsOfACell) {
  ChipFaults faults;
  // Address, mask of the stuck bits, and their levels: within mask 0x81 the value 0x01 holds bit 0
  // high and bit 7 low, whatever is programmed.
  faults.stuck.push_back({0x10, 0x81, 0x01});
  faults.neverPrograms.push_back(0x20);
  ChipBench b(Family::f27128, Vpp::v12_5, Algorithm::intelligent, faults);  // 27128A
  for (int i = 0; i < 6; ++i) {
    b.program_rated(0x10, 0x00);
    b.program_rated(0x20, 0x00);
  }
  EXPECT_EQ(b.read(0x10), 0x01) << "bit 0 stuck at 1, bit 7 stuck at 0";
  EXPECT_EQ(b.read(0x20), 0xff);
}

TEST(ChipModels, EepromsWriteAnyValueAfterTheirWriteCycle) {
  for (Family family : {Family::f2816A, Family::f2817A, Family::f2864A}) {
    SCOPED_TRACE(familyNames[index_of(family)]);
    ChipBench b(family, Vpp::v5_0, Algorithm::normal10ms);
    b.program(cell, 0x00, 1'000'000, 0);
    b.wait(b.datasheet().writeCycle_ns);
    ASSERT_EQ(b.read(cell), 0x00);

    // Starts from 0x00 so that the polling byte is unmistakable: bit 7 of 0x7f is 0, its
    // complement 1, and the other seven bits still come from the old byte, which gives 0x80.
    b.program(cell, 0x7f, 1'000'000, 0);
    EXPECT_EQ(b.read(cell), 0x80) << "DATA polling: I/O7 the complement of the bit being written, the rest the old byte";
    b.program(cell, 0x33, 1'000'000, 0);
    b.wait(b.datasheet().writeCycle_ns);
    EXPECT_EQ(b.read(cell), 0x7f) << "1 bits written; the write during the cycle was ignored";

    // OE low or CE high during the WE pulse inhibits the write.
    for (const bool oeLow : {true, false}) {
      b.vcc(5'000);
      b.address(cell);
      b.data(0x12);
      // One condition is wrong at a time: the first round has OE low with CE low, the second has
      // CE high with OE high.
      b.logic(PinRole::oe, !oeLow);
      b.logic(PinRole::ce, !oeLow);
      b.logic(PinRole::we, false);
      b.apply();
      b.wait(1'000'000);
      b.logic(PinRole::we, true);
      // A full cycle passes, so a write that had started after all would be finished and read as
      // 0x12.
      b.wait(b.datasheet().writeCycle_ns);
    }
    EXPECT_EQ(b.read(cell), 0x7f);
  }
}

// SEEQ 2864: 10 ms per byte, the 2864H 2 ms. The polling read ends where the cycle does.
TEST(ChipModels, EepromWriteCycleOfThePlainAndTheFastParts) {
  // For the 2816A and the 2864A the plain and the fast case differ only in fastWrite, so that flag
  // alone must account for 10 ms against 2 ms.
  struct Case {
    Family family;
    bool fastWrite;
    uint64_t cycle_ns;
  } const cases[] = {{Family::f2816A, false, 10'000'000}, {Family::f2816A, true, 2'000'000}, {Family::f2817A, true, 2'000'000},
                     {Family::f2864A, false, 10'000'000}, {Family::f2864A, true, 2'000'000}};
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(familyNames[index_of(c.family)]) + (c.fastWrite ? " H" : ""));
    ChipBench b(c.family, Vpp::v5_0, Algorithm::normal5ms, {}, c.fastWrite);
    b.program(cell, 0xa5, 1'000'000, 0);
    // program() has already let settle_ns pass after WE rose, so this wait ends 20 us before the
    // cycle does. The read settles for another 5 us and looks at 9.985 ms of a 10 ms cycle; after
    // the next 20 us the second read looks at 10.010 ms.
    b.wait(c.cycle_ns - ChipBench::settle_ns - 20'000);
    EXPECT_EQ(b.read(cell), 0x7f) << "still polling: I/O7 the complement of bit 7 of A5h, the rest the erased byte";
    b.wait(20'000);
    EXPECT_EQ(b.read(cell), 0xa5);
  }
  // The H counts within the name or at its end, but not in brackets, as "2817A(H)" shows.
  EXPECT_TRUE(type_names_fast_write_part("28H64"));
  EXPECT_TRUE(type_names_fast_write_part("2816AH"));
  EXPECT_FALSE(type_names_fast_write_part("2817A(H)"));
  EXPECT_FALSE(type_names_fast_write_part("2864A"));
}

}  // namespace
