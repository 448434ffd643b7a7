// SPDX-License-Identifier: GPL-3.0-or-later
#include "sim/chip_datasheets.h"

#include <string_view>

namespace {
using enum PinRole;

// Pin-outs as the datasheets draw them, pin 1 first.
constexpr ChipDatasheet sheet2716{"2716", 24, ModeTable::cePgmHigh, 0x800, false, 0,
    {a7, a6, a5, a4, a3, a2, a1, a0, d0, d1, d2, gnd, d3, d4, d5, d6, d7, cePgm, a10, oe, vpp, a9, a8, vcc}};
constexpr ChipDatasheet sheet2732{"2732", 24, ModeTable::oeVpp, 0x1000, false, 0,
    {a7, a6, a5, a4, a3, a2, a1, a0, d0, d1, d2, gnd, d3, d4, d5, d6, d7, ce, a10, oeVpp, a11, a9, a8, vcc}};
constexpr ChipDatasheet sheet2764{"2764", 28, ModeTable::pgmPin, 0x2000, true, 0,
    {vpp, a12, a7, a6, a5, a4, a3, a2, a1, a0, d0, d1, d2, gnd,
     d3, d4, d5, d6, d7, ce, a10, oe, a11, a9, a8, nc, pgm, vcc}};
constexpr ChipDatasheet sheet27128{"27128", 28, ModeTable::pgmPin, 0x4000, true, 0,
    {vpp, a12, a7, a6, a5, a4, a3, a2, a1, a0, d0, d1, d2, gnd,
     d3, d4, d5, d6, d7, ce, a10, oe, a11, a9, a8, a13, pgm, vcc}};
constexpr ChipDatasheet sheet27256{"27256", 28, ModeTable::ceStrobe, 0x8000, false, 0,
    {vpp, a12, a7, a6, a5, a4, a3, a2, a1, a0, d0, d1, d2, gnd,
     d3, d4, d5, d6, d7, ce, a10, oe, a11, a9, a8, a13, a14, vcc}};
constexpr ChipDatasheet sheet27512{"27512", 28, ModeTable::oeVpp, 0x10000, false, 0,
    {a15, a12, a7, a6, a5, a4, a3, a2, a1, a0, d0, d1, d2, gnd,
     d3, d4, d5, d6, d7, ce, a10, oeVpp, a11, a9, a8, a13, a14, vcc}};
// NS 27CP64, the one type of the "27916" family: no datasheet says otherwise, so the JEDEC 27C64.
constexpr ChipDatasheet sheet27cp64{"27C64", 28, ModeTable::pgmPin, 0x2000, true, 0,
    {vpp, a12, a7, a6, a5, a4, a3, a2, a1, a0, d0, d1, d2, gnd,
     d3, d4, d5, d6, d7, ce, a10, oe, a11, a9, a8, nc, pgm, vcc}};
constexpr ChipDatasheet sheet27c010{"27C010", 32, ModeTable::pgmPin, 0x20000, false, 0,
    {vpp, a16, a15, a12, a7, a6, a5, a4, a3, a2, a1, a0, d0, d1, d2, gnd,
     d3, d4, d5, d6, d7, ce, a10, oe, a11, a9, a8, a13, a14, nc, pgm, vcc}};
// The "27C301" layout: JEDEC with OE on pin 2 and A16 on pin 24.
constexpr ChipDatasheet sheet27c301{"27C301", 32, ModeTable::pgmPin, 0x20000, false, 0,
    {vpp, oe, a15, a12, a7, a6, a5, a4, a3, a2, a1, a0, d0, d1, d2, gnd,
     d3, d4, d5, d6, d7, ce, a10, a16, a11, a9, a8, a13, a14, nc, pgm, vcc}};
// NS 27CP128 (first "spare" family): a 16 KiB part programmed like a 27256, CE as the strobe;
// pin 27 is not connected.
constexpr ChipDatasheet sheet27cp128{"27CP128", 28, ModeTable::ceStrobe, 0x4000, false, 0,
    {vpp, a12, a7, a6, a5, a4, a3, a2, a1, a0, d0, d1, d2, gnd,
     d3, d4, d5, d6, d7, ce, a10, oe, a11, a9, a8, a13, nc, vcc}};
// NEC 27(C)256C/D and 27256AD/AC (second "spare" family): JEDEC 27256 parts.
constexpr ChipDatasheet sheetNec27256{"27C256", 28, ModeTable::ceStrobe, 0x8000, false, 0,
    {vpp, a12, a7, a6, a5, a4, a3, a2, a1, a0, d0, d1, d2, gnd,
     d3, d4, d5, d6, d7, ce, a10, oe, a11, a9, a8, a13, a14, vcc}};
// SEEQ 2864: 10 ms per byte; the 2816A and 2817A are taken to be the same.
constexpr uint64_t eepromWriteCycle_ns = 10'000'000;
constexpr ChipDatasheet sheet2816a{"2816A", 24, ModeTable::eepromWrite, 0x800, false, eepromWriteCycle_ns,
    {a7, a6, a5, a4, a3, a2, a1, a0, d0, d1, d2, gnd, d3, d4, d5, d6, d7, ce, a10, oe, we, a9, a8, vcc}};
constexpr ChipDatasheet sheet2817a{"2817A", 28, ModeTable::eepromWrite, 0x800, false, eepromWriteCycle_ns,
    {rdyBusy, nc, a7, a6, a5, a4, a3, a2, a1, a0, d0, d1, d2, gnd,
     d3, d4, d5, d6, d7, ce, a10, oe, nc, a9, a8, nc, we, vcc}};
constexpr ChipDatasheet sheet2864a{"2864A", 28, ModeTable::eepromWrite, 0x2000, false, eepromWriteCycle_ns,
    {rdyBusy, a12, a7, a6, a5, a4, a3, a2, a1, a0, d0, d1, d2, gnd,
     d3, d4, d5, d6, d7, ce, a10, oe, a11, a9, a8, nc, we, vcc}};

constexpr const ChipDatasheet* familyDatasheets[familyCount] = {
    &sheet2716, &sheet2732,  &sheet2764,  &sheet27128, &sheet27256,   &sheet27512, nullptr,    &sheet27cp64,
    &sheet27c010, &sheet27c301, nullptr, &sheet27cp128, &sheetNec27256, &sheet2816a, &sheet2817a, &sheet2864a};

// Vpp of each Vpp index with the datasheets' tolerance: 25 +-1 V, 21 +-0.5 V, the 12.x V parts
// +-0.25 V. Index 5 is the 5 V EEPROMs, which have no programming voltage.
constexpr uint16_t ratedVpp_mv[vppCount] = {25'000, 21'000, 13'000, 12'750, 12'500, 0};
constexpr uint16_t vppTolerance_mv[vppCount] = {1'000, 500, 250, 250, 250, 0};
// Absolute maximum Vpp of each class: ST M2716 26.5 V (NTE2716 gives 28 V, the looser one is not
// used), NTE2764 22 V, Atmel AT27C256R 14.0 V for the 13.0 V parts, ST M27C256B and AMD Am27C010
// 14 V for the 12.75 V and 12.5 V parts.
constexpr uint16_t vppDamage_mv[vppCount] = {26'500, 22'000, 14'000, 14'000, 14'000, 0};
// Every other pin (Vcc included): NMOS M2716 and NTE2716 6 V, the later parts (CMOS 27C256 and
// 27C512, and the NMOS parts whose datasheets give 7 V) 7 V.
constexpr uint16_t nmos2716LogicDamage_mv = 6'000;
constexpr uint16_t logicPinDamage_mv = 7'000;

// Pulse width each algorithm was made for, and the Vcc its datasheets program at with the window
// they promise a programmed cell in: 5 V +-0.25 V for the 50, 10 and 5 ms parts (Intel 2716,
// 2764), 6.0 +-0.25 V for the intelligent and interactive parts (Intel 2764A, 27128A), 6.25
// +-0.25 V for the quick-pulse parts (ST M27C512, AMD Am27C010). Atmel programs its 13.0 V parts
// at 6.5 +-0.25 V with 100 us pulses; the catalogue pairs 13.0 V with the intelligent and
// interactive algorithms only, so that figure never applies.
constexpr uint64_t ratedPulse_ns[algorithmCount] = {50'000'000, 10'000'000, 5'000'000, 1'000'000, 500'000, 100'000};
constexpr uint16_t ratedProgramVcc_mv[algorithmCount] = {5'000, 5'000, 5'000, 6'000, 6'000, 6'250};
constexpr uint16_t programVccTolerance_mv = 250;
// EEPROMs write within their operating range, 5 V +-10 % (Atmel AT28C16, SEEQ 2864).
constexpr uint16_t eepromVccMin_mv = 4'500, eepromVccMax_mv = 5'500;
// The fast-write parts: SEEQ 2864H 2 ms per byte, the 2816AH and 2817AH taken to be the same.
constexpr uint64_t fastEepromWriteCycle_ns = 2'000'000;

// AC characteristics. Reading: the slowest speed grade the datasheets list (450 ns parts:
// tACC and tCE 450 ns, tOE 150 ns), so that a part of any grade is served. Programming, in us:
// - 2716 (Intel 2716, ST M2716): tAS, tOES, tDS 2; tAH, tOEH, tDH 2; no Vpp or Vcc set-up given.
// - OE/Vpp parts, 2732A and 27512 (TI TMS2732A; Atmel AT27C512R): tAS 2, OE/Vpp set-up 2,
//   tDS 2, tAH 0, tDH 2, OE/Vpp hold 2, tVCS 2.
// - PGM-pin parts, 2764, 27128 and the 1-Mbit parts (Intel 2764A; Atmel AT27C010, AT27C040):
//   tAS, tCES, tOES, tDS, tVPS, tVCS 2; tAH 0; tDH 2.
// - 27256, CE as the strobe (AMD Am27C256; Atmel AT27C256R): tAS, tOES, tDS, tVPS, tVCS 2;
//   tAH 0; tDH 2.
// - EEPROMs (Atmel AT28C16/AT28C17, in ns): tAS 10, tOES 10 before WE falls, tDS 50 before WE
//   rises; their holds (tAH 50, tDH 10) are far below one port access and are not modelled.
constexpr uint32_t us = 1'000;
constexpr ChipTiming timing2716{2 * us, 2 * us, 0, 2 * us, 0, 0, 2 * us, 2 * us, 2 * us, 450, 450, 150};
constexpr ChipTiming timingOeVpp{2 * us, 2 * us, 0, 0, 2 * us, 2 * us, 0, 2 * us, 2 * us, 450, 450, 150};
constexpr ChipTiming timingPgmPin{2 * us, 2 * us, 2 * us, 2 * us, 2 * us, 2 * us, 0, 2 * us, 0, 450, 450, 150};
constexpr ChipTiming timingCeStrobe{2 * us, 2 * us, 0, 2 * us, 2 * us, 2 * us, 0, 2 * us, 0, 450, 450, 150};
constexpr ChipTiming timingEeprom{10, 50, 0, 10, 0, 0, 0, 0, 0, 450, 450, 150};
}  // namespace

const ChipTiming& timing_for(ModeTable modes) {
  switch (modes) {
    case ModeTable::cePgmHigh: return timing2716;
    case ModeTable::oeVpp: return timingOeVpp;
    case ModeTable::pgmPin: return timingPgmPin;
    case ModeTable::ceStrobe: return timingCeStrobe;
    case ModeTable::eepromWrite: return timingEeprom;
  }
  return timing2716;
}

const ChipDatasheet* datasheet_for_family(Family family) {
  const uint16_t f = index_of(family);
  return f < familyCount ? familyDatasheets[f] : nullptr;
}

ChipRatings ratings_for(Vpp vpp, Algorithm rated) {
  ChipRatings r;
  uint16_t vppIndex = index_of(vpp);
  uint16_t algorithm = index_of(rated);
  if (vppIndex >= vppCount) vppIndex = vppCount - 1;
  if (algorithm >= algorithmCount) algorithm = index_of(Algorithm::normal50ms);
  r.vpp_mv = ratedVpp_mv[vppIndex];
  r.vppMin_mv = uint16_t(r.vpp_mv - vppTolerance_mv[vppIndex]);
  r.vppMax_mv = uint16_t(r.vpp_mv + vppTolerance_mv[vppIndex]);
  r.vppDamage_mv = r.vpp_mv ? vppDamage_mv[vppIndex] : logicPinDamage_mv;
  r.logicDamage_mv = logicPinDamage_mv;
  r.programVcc_mv = ratedProgramVcc_mv[algorithm];
  r.programVccMin_mv = uint16_t(r.programVcc_mv - programVccTolerance_mv);
  r.programVccMax_mv = uint16_t(r.programVcc_mv + programVccTolerance_mv);
  if (!r.vpp_mv) r.programVcc_mv = 5'000, r.programVccMin_mv = eepromVccMin_mv, r.programVccMax_mv = eepromVccMax_mv;
  r.pulse_ns = ratedPulse_ns[algorithm];
  // A pulse within 5 % of the nominal width programs a cell that needs one pulse; anything under
  // 40 % of it (a 5 ms pulse on a part made for 50 ms, 0.1 ms on a 1 ms part) leaves no charge.
  r.takes_ns = r.pulse_ns * 95 / 100;
  r.shortest_ns = r.pulse_ns * 40 / 100;
  r.singlePulse = algorithm <= index_of(Algorithm::normal5ms);
  return r;
}

ChipRatings ratings_for(const ChipDatasheet& sheet, Vpp vpp, Algorithm algorithm, bool fastWrite) {
  ChipRatings r = ratings_for(vpp, algorithm);
  // The 2716 modelled is the NMOS part (ST M2716).
  if (sheet.modes == ModeTable::cePgmHigh) r.logicDamage_mv = nmos2716LogicDamage_mv;
  if (!r.vpp_mv) r.vppDamage_mv = r.logicDamage_mv;
  if (sheet.modes == ModeTable::eepromWrite) r.writeCycle_ns = fastWrite ? fastEepromWriteCycle_ns : sheet.writeCycle_ns;
  return r;
}

bool type_names_fast_write_part(const char* typeName) {
  const std::string_view name(typeName);
  return name.find("(H)") == std::string_view::npos && name.find('H') != std::string_view::npos;
}
