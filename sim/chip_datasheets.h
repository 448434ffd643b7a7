// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// Datasheet facts of the parts that the catalogue's families select: package and pin-out, which
// mode table the part follows, size. The ratings that differ between parts of one family (Vpp,
// pulse width) come from the catalogue type, which says what the part was made for.
#include <cstdint>

#include "catalogue/catalogue.h"

enum class PinRole : uint8_t {
  nc,
  gnd,
  vcc,
  a0, a1, a2, a3, a4, a5, a6, a7, a8, a9, a10, a11, a12, a13, a14, a15, a16,
  d0, d1, d2, d3, d4, d5, d6, d7,
  ce,       // chip enable, active low
  oe,       // output enable, active low
  pgm,      // program strobe, active low
  vpp,      // programming voltage
  oeVpp,    // output enable in read mode, programming voltage in program mode (2732, 27512)
  cePgm,    // chip enable, and an active-high program pulse while Vpp is up (2716)
  we,       // write enable, active low (EEPROMs)
  rdyBusy,  // open-drain ready output, low while a write cycle runs (2817A)
};

inline constexpr bool is_address(PinRole r) { return r >= PinRole::a0 && r <= PinRole::a16; }
inline constexpr bool is_data(PinRole r) { return r >= PinRole::d0 && r <= PinRole::d7; }
inline constexpr int address_bit(PinRole r) { return int(r) - int(PinRole::a0); }
inline constexpr int data_bit(PinRole r) { return int(r) - int(PinRole::d0); }

// Which mode table the part follows (the datasheets' tables, L = low, H = high):
enum class ModeTable : uint8_t {
  // 2716: read CE/PGM L, OE L; standby CE/PGM H; program CE/PGM H pulse, OE H, Vpp up; verify
  // CE/PGM L, OE L, Vpp up; inhibit CE/PGM L, OE H, Vpp up.
  cePgmHigh,
  // 2732, 27512: read CE L, OE/Vpp L; output disable OE/Vpp H; program CE L pulse, OE/Vpp at Vpp;
  // inhibit CE H, OE/Vpp at Vpp. Verify is a plain read with Vpp removed.
  oeVpp,
  // 2764, 27128, 27C010, 27C301: read CE L, OE L, PGM H; program CE L, OE H, PGM L pulse, Vpp up;
  // verify CE L, OE L, PGM H, Vpp up; inhibit CE H.
  pgmPin,
  // 27256: no PGM pin, CE is the strobe: read CE L, OE L; program CE L pulse, OE H, Vpp up;
  // verify OE L with Vpp up (vendors differ on CE, so either level); inhibit CE H.
  ceStrobe,
  // 2816A, 2817A, 2864A: read CE L, OE L, WE H; byte write CE L, OE H, WE L pulse (address
  // latched as the pulse starts, data as it ends, then a self-timed write cycle); OE L, WE H or
  // CE H inhibit a write.
  eepromWrite,
};

struct ChipDatasheet {
  const char* part;
  uint8_t pinCount;
  ModeTable modes;
  uint32_t size;
  // The JEDEC 1-Mbit parts read with PGM at either level; the 2764 class needs PGM high.
  bool readNeedsPgmHigh;
  uint64_t writeCycle_ns;  // EEPROMs: the self-timed write after the WE pulse
  PinRole pins[32];        // by chip pin number 1..pinCount
};

// The part modelled for a family, or nullptr for the families that no catalogue type selects
// (6 "27513", 10 "271024"): their sockets read as empty.
const ChipDatasheet* datasheet_for_family(Family family);

// What a part was made for, from its catalogue type.
struct ChipRatings {
  uint16_t vpp_mv = 0;            // programming voltage (0: none, the 5 V EEPROMs)
  uint16_t vppMin_mv = 0;         // lowest Vpp that programs
  uint16_t vppMax_mv = 0;         // highest Vpp within the datasheet's tolerance
  uint16_t vppDamage_mv = 0;      // above this the part is damaged (absolute maximum rating)
  uint16_t logicDamage_mv = 7'000;  // the same for every other pin but A9, Vcc included
  uint16_t programVcc_mv = 5'000; // Vcc during programming as the datasheet gives it
  uint16_t programVccMin_mv = 4'750, programVccMax_mv = 5'250;  // the window it is promised in
  uint64_t pulse_ns = 0;          // the algorithm's nominal pulse width
  uint64_t takes_ns = 0;          // pulse time that programs a cell needing one pulse
  uint64_t shortest_ns = 0;       // a pulse shorter than this leaves no charge at all
  uint64_t writeCycle_ns = 0;     // EEPROMs: the self-timed write after the WE pulse
  // Parts made for the normal algorithms are specified to program every cell with one pulse of
  // the rated width; the others need a varying number of pulses, which their algorithms verify.
  bool singlePulse = false;
};

ChipRatings ratings_for(Vpp vpp, Algorithm algorithm);
// The same for a part of the datasheet: its pins' absolute maximum and, for an EEPROM, its write
// cycle (fastWrite: the "H" parts).
ChipRatings ratings_for(const ChipDatasheet& sheet, Vpp vpp, Algorithm algorithm, bool fastWrite);
// The catalogue's EEPROM types that name the fast-write "H" part (2816AH, 28H64); "2817A(H)"
// stands for either part and is modelled as the plain one, whose longer cycle the driver must
// wait out.
bool type_names_fast_write_part(const char* typeName);

// The set-up, hold and access times of a part's AC characteristics, in ns (0: the datasheet
// gives none). Set-up times end where the program pulse (or the EEPROM's write pulse) starts,
// hold times start where it ends.
struct ChipTiming {
  uint32_t addressSetup_ns = 0;  // tAS: address stable before the pulse
  uint32_t dataSetup_ns = 0;     // tDS: data stable before the pulse (EEPROMs: before WE rises)
  uint32_t ceSetup_ns = 0;       // tCES: CE low before the PGM pulse
  uint32_t oeSetup_ns = 0;       // tOES: OE high before the pulse
  uint32_t vppSetup_ns = 0;      // tVPS: Vpp at its level before the pulse (OE/Vpp parts: tOES)
  uint32_t vccSetup_ns = 0;      // tVCS: Vcc at its programming level before the pulse
  uint32_t addressHold_ns = 0;   // tAH: address kept after the pulse
  uint32_t dataHold_ns = 0;      // tDH: data kept after the pulse
  uint32_t oeHold_ns = 0;        // tOEH: OE (OE/Vpp parts: OE/Vpp at Vpp) kept after the pulse
  uint32_t access_ns = 0;        // tACC: address to valid output
  uint32_t ceAccess_ns = 0;      // tCE: CE low to valid output
  uint32_t oeAccess_ns = 0;      // tOE: OE low to valid output
  uint32_t longest_hold_ns() const {
    uint32_t h = addressHold_ns > dataHold_ns ? addressHold_ns : dataHold_ns;
    return h > oeHold_ns ? h : oeHold_ns;
  }
  uint32_t longest_access_ns() const {
    uint32_t a = access_ns > ceAccess_ns ? access_ns : ceAccess_ns;
    return a > oeAccess_ns ? a : oeAccess_ns;
  }
};

const ChipTiming& timing_for(ModeTable modes);

// A9 takes 12 V for the electronic signature; its absolute maximum on the CMOS parts.
inline constexpr uint16_t a9Damage_mv = 13'500;
inline constexpr uint16_t vccOperating_mv = 4'500;
