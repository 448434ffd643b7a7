// SPDX-License-Identifier: GPL-3.0-or-later
#include "sim/chip_datasheets.h"

namespace {
using enum PinRole;

// Pin-outs as the datasheets draw them, pin 1 first.
constexpr ChipDatasheet spec2716{"2716", 24, ModeTable::cePgmHigh, 0x800, false, 0,
    {a7, a6, a5, a4, a3, a2, a1, a0, d0, d1, d2, gnd, d3, d4, d5, d6, d7, cePgm, a10, oe, vpp, a9, a8, vcc}};
constexpr ChipDatasheet spec2732{"2732", 24, ModeTable::oeVpp, 0x1000, false, 0,
    {a7, a6, a5, a4, a3, a2, a1, a0, d0, d1, d2, gnd, d3, d4, d5, d6, d7, ce, a10, oeVpp, a11, a9, a8, vcc}};
constexpr ChipDatasheet spec2764{"2764", 28, ModeTable::pgmPin, 0x2000, true, 0,
    {vpp, a12, a7, a6, a5, a4, a3, a2, a1, a0, d0, d1, d2, gnd,
     d3, d4, d5, d6, d7, ce, a10, oe, a11, a9, a8, nc, pgm, vcc}};
constexpr ChipDatasheet spec27128{"27128", 28, ModeTable::pgmPin, 0x4000, true, 0,
    {vpp, a12, a7, a6, a5, a4, a3, a2, a1, a0, d0, d1, d2, gnd,
     d3, d4, d5, d6, d7, ce, a10, oe, a11, a9, a8, a13, pgm, vcc}};
constexpr ChipDatasheet spec27256{"27256", 28, ModeTable::ceStrobe, 0x8000, false, 0,
    {vpp, a12, a7, a6, a5, a4, a3, a2, a1, a0, d0, d1, d2, gnd,
     d3, d4, d5, d6, d7, ce, a10, oe, a11, a9, a8, a13, a14, vcc}};
constexpr ChipDatasheet spec27512{"27512", 28, ModeTable::oeVpp, 0x10000, false, 0,
    {a15, a12, a7, a6, a5, a4, a3, a2, a1, a0, d0, d1, d2, gnd,
     d3, d4, d5, d6, d7, ce, a10, oeVpp, a11, a9, a8, a13, a14, vcc}};
// NS 27CP64, the one type of the "27916" family: no datasheet says otherwise, so the JEDEC 27C64.
constexpr ChipDatasheet spec27cp64{"27C64", 28, ModeTable::pgmPin, 0x2000, true, 0,
    {vpp, a12, a7, a6, a5, a4, a3, a2, a1, a0, d0, d1, d2, gnd,
     d3, d4, d5, d6, d7, ce, a10, oe, a11, a9, a8, nc, pgm, vcc}};
constexpr ChipDatasheet spec27c010{"27C010", 32, ModeTable::pgmPin, 0x20000, false, 0,
    {vpp, a16, a15, a12, a7, a6, a5, a4, a3, a2, a1, a0, d0, d1, d2, gnd,
     d3, d4, d5, d6, d7, ce, a10, oe, a11, a9, a8, a13, a14, nc, pgm, vcc}};
// The "27C301" layout: JEDEC with OE on pin 2 and A16 on pin 24.
constexpr ChipDatasheet spec27c301{"27C301", 32, ModeTable::pgmPin, 0x20000, false, 0,
    {vpp, oe, a15, a12, a7, a6, a5, a4, a3, a2, a1, a0, d0, d1, d2, gnd,
     d3, d4, d5, d6, d7, ce, a10, a16, a11, a9, a8, a13, a14, nc, pgm, vcc}};
// NS 27CP128 (first "spare" family): a 16 KiB part programmed like a 27256, CE as the strobe;
// pin 27 is not connected.
constexpr ChipDatasheet spec27cp128{"27CP128", 28, ModeTable::ceStrobe, 0x4000, false, 0,
    {vpp, a12, a7, a6, a5, a4, a3, a2, a1, a0, d0, d1, d2, gnd,
     d3, d4, d5, d6, d7, ce, a10, oe, a11, a9, a8, a13, nc, vcc}};
// NEC 27(C)256C/D and 27256AD/AC (second "spare" family): JEDEC 27256 parts.
constexpr ChipDatasheet specNec27256{"27C256", 28, ModeTable::ceStrobe, 0x8000, false, 0,
    {vpp, a12, a7, a6, a5, a4, a3, a2, a1, a0, d0, d1, d2, gnd,
     d3, d4, d5, d6, d7, ce, a10, oe, a11, a9, a8, a13, a14, vcc}};
constexpr uint64_t eepromWriteCycle_ns = 10'000'000;
constexpr ChipDatasheet spec2816a{"2816A", 24, ModeTable::eepromWrite, 0x800, false, eepromWriteCycle_ns,
    {a7, a6, a5, a4, a3, a2, a1, a0, d0, d1, d2, gnd, d3, d4, d5, d6, d7, ce, a10, oe, we, a9, a8, vcc}};
constexpr ChipDatasheet spec2817a{"2817A", 28, ModeTable::eepromWrite, 0x800, false, eepromWriteCycle_ns,
    {rdyBusy, nc, a7, a6, a5, a4, a3, a2, a1, a0, d0, d1, d2, gnd,
     d3, d4, d5, d6, d7, ce, a10, oe, nc, a9, a8, nc, we, vcc}};
constexpr ChipDatasheet spec2864a{"2864A", 28, ModeTable::eepromWrite, 0x2000, false, eepromWriteCycle_ns,
    {rdyBusy, a12, a7, a6, a5, a4, a3, a2, a1, a0, d0, d1, d2, gnd,
     d3, d4, d5, d6, d7, ce, a10, oe, a11, a9, a8, nc, we, vcc}};

constexpr const ChipDatasheet* familySpecs[familyCount] = {
    &spec2716, &spec2732,  &spec2764,  &spec27128, &spec27256,   &spec27512, nullptr,    &spec27cp64,
    &spec27c010, &spec27c301, nullptr, &spec27cp128, &specNec27256, &spec2816a, &spec2817a, &spec2864a};

// Vpp of each Vpp index with the datasheets' tolerance: 25 +-1 V, 21 +-0.5 V, the 12.x V parts
// +-0.25 V. Index 5 is the 5 V EEPROMs, which have no programming voltage.
constexpr uint16_t ratedVpp_mv[vppCount] = {25'000, 21'000, 13'000, 12'750, 12'500, 0};
constexpr uint16_t vppTolerance_mv[vppCount] = {1'000, 500, 250, 250, 250, 0};
constexpr uint16_t vppDamageMargin_mv = 1'500;

// Pulse width each algorithm was made for, and the Vcc its datasheets program at.
constexpr uint64_t ratedPulse_ns[algorithmCount] = {50'000'000, 10'000'000, 5'000'000, 1'000'000, 500'000, 100'000};
constexpr uint16_t ratedProgramVcc_mv[algorithmCount] = {5'000, 5'000, 5'000, 6'000, 6'000, 6'250};
}  // namespace

const ChipDatasheet* datasheet_for_family(Family family) {
  const uint16_t f = index_of(family);
  return f < familyCount ? familySpecs[f] : nullptr;
}

ChipRatings ratings_for(Vpp vpp, Algorithm rated) {
  ChipRatings r;
  uint16_t vppIndex = index_of(vpp);
  uint16_t algorithm = index_of(rated);
  if (vppIndex >= vppCount) vppIndex = vppCount - 1;
  if (algorithm >= algorithmCount) algorithm = index_of(Algorithm::normal50ms);
  r.vpp_mv = ratedVpp_mv[vppIndex];
  r.vppMin_mv = uint16_t(r.vpp_mv - vppTolerance_mv[vppIndex]);
  r.vppDamage_mv = r.vpp_mv ? uint16_t(r.vpp_mv + vppDamageMargin_mv) : logicPinDamage_mv;
  r.programVcc_mv = ratedProgramVcc_mv[algorithm];
  r.pulse_ns = ratedPulse_ns[algorithm];
  // A pulse within 5 % of the nominal width programs a cell that needs one pulse; anything under
  // 40 % of it (a 5 ms pulse on a part made for 50 ms, 0.1 ms on a 1 ms part) leaves no charge.
  r.takes_ns = r.pulse_ns * 95 / 100;
  r.shortest_ns = r.pulse_ns * 40 / 100;
  r.singlePulse = algorithm <= index_of(Algorithm::normal5ms);
  return r;
}
