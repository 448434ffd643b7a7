// SPDX-License-Identifier: GPL-3.0-or-later
#include "sim/chip.h"

#include <algorithm>

#include "sim/chip_eeprom.h"
#include "sim/chip_eprom.h"

namespace {
// Base behaviour that the concrete chip models share. The constructor turns a datasheet's pin list
// into position masks and lookup tables, which later turn pin levels into addresses and data and
// back with a few lookups. Reads pass from the stored cells through stuck bits and damage to the
// access-time check. Supply checks set the damage flag that those reads consult. Per-cell
// behaviour is hashed from serial number and address, so it repeats from run to run.
uint32_t mix(uint32_t x) {
  x ^= x >> 16;
  x *= 0x7feb352du;
  x ^= x >> 15;
  x *= 0x846ca68bu;
  x ^= x >> 16;
  return x;
}
}  // namespace

// Keeps a reference to the sheet, not a copy, so the sheet must outlive the chip. Cells start
// erased at 0xff.
SimChip::SimChip(const ChipDatasheet& sheet, const ChipRatings& ratings, uint32_t serial, ChipFaults faults)
    : datasheet_(sheet), timing_(timing_for(sheet.modes)), ratings_(ratings), serial_(serial), faults_(std::move(faults)), cells_(sheet.size, 0xff) {
  for (int pin = 1; pin <= sheet.pinCount; ++pin) {
    const PinRole role = sheet.pins[pin - 1];
    const int position = socket_position(sheet.pinCount, pin);
    const uint32_t b = position_bit(position);
    // An unconnected pin stays out of connected_, so a supply routed to it can't damage the part.
    if (role == PinRole::nc) continue;
    connected_ |= b;
    if (rolePosition_[int(role)] == 0) rolePosition_[int(role)] = position;
    if (role == PinRole::vpp || role == PinRole::oeVpp) supplyCapable_ |= b;
    if (role == PinRole::a9) a9Position_ = b;
    // Positions count from 1 and each table covers eight of them: position 10 gives byte 1, shift
    // 1.
    const int byte = (position - 1) / 8;
    const unsigned shift = unsigned(position - 1) % 8;
    if (role == PinRole::ce || role == PinRole::cePgm) readCeMask_ |= b;
    if (role == PinRole::oe || role == PinRole::oeVpp) readOeMask_ |= b;
    if (is_address(role)) {
      addressPositions_ |= b;
      for (unsigned v = 0; v < 256; ++v)
        if (v & (1u << shift)) tables_->addressFrom[byte][v] |= 1u << address_bit(role);
    }
    if (is_data(role)) {
      dataPositions_ |= b;
      for (unsigned v = 0; v < 256; ++v) {
        if (v & (1u << shift)) tables_->dataFrom[byte][v] |= uint8_t(1u << data_bit(role));
        // The inverse table: entry v collects the positions of all its set bits, so driving a byte
        // takes one lookup.
        if (v & (1u << data_bit(role))) tables_->dataTo[v] |= b;
      }
    }
  }
}

uint8_t SimChip::data_in(const SocketPins& p) const {
  const PinTables& t = *tables_;
  return t.dataFrom[0][p.high & 0xff] | t.dataFrom[1][(p.high >> 8) & 0xff] | t.dataFrom[2][(p.high >> 16) & 0xff] |
         t.dataFrom[3][p.high >> 24];
}

// Damage is applied after the stuck bits, so it can flip those too. An address beyond the cells
// starts from 0xff.
uint8_t SimChip::output_value(uint32_t address) const {
  uint8_t v = address < cells_.size() ? cells_[address] : 0xff;
  for (const StuckBits& s : faults_.stuck)
    if (s.address == address) v = uint8_t((v & ~s.mask) | (s.value & s.mask));
  // A part that took a voltage above its rating: its sense amplifiers answer garbage, one bit
  // or more wrong in every byte.
  if (damaged_) v ^= uint8_t(1u << (mix(serial_ ^ address) & 7)) | uint8_t(mix(address) & 0x24);
  return v;
}

PinDrive SimChip::checked_output(const SocketPins& p, uint64_t now_ns, uint8_t value) {
  // Nothing changed for longer than the slowest access time: the usual case, checked at once.
  if (now_ns - p.times.latest_ns() >= timing_.longest_access_ns()) return data_out(lastOutput_ = value);
  bool valid = true;
  // Uses &= rather than &&, so every check runs and each missed time is counted, even after an
  // earlier one failed.
  valid &= !too_soon(p, addressPositions_, now_ns, timing_.access_ns, TimingCheck::addressAccess);
  valid &= !too_soon(p, readCeMask_, now_ns, timing_.ceAccess_ns, TimingCheck::ceAccess);
  valid &= !too_soon(p, readOeMask_, now_ns, timing_.oeAccess_ns, TimingCheck::oeAccess);
  // If any time was missed, the previous output stays. With tACC 450 ns and tOE 150 ns, an address
  // and OE that both changed 200 ns ago miss only tACC, yet the old byte is still shown.
  if (valid) lastOutput_ = value;
  return data_out(lastOutput_);
}

const char* timing_check_symbol(TimingCheck check) {
  switch (check) {
    case TimingCheck::addressSetup: return "tAS";
    case TimingCheck::dataSetup: return "tDS";
    case TimingCheck::ceSetup: return "tCES";
    case TimingCheck::oeSetup: return "tOES";
    case TimingCheck::vppSetup: return "tVPS";
    case TimingCheck::vccSetup: return "tVCS";
    case TimingCheck::addressHold: return "tAH";
    case TimingCheck::dataHold: return "tDH";
    case TimingCheck::oeHold: return "tOEH";
    case TimingCheck::addressAccess: return "tACC";
    case TimingCheck::ceAccess: return "tCE";
    case TimingCheck::oeAccess: return "tOE";
    case TimingCheck::programVcc: return "Vcc";
    case TimingCheck::programVpp: return "Vpp";
  }
  return "?";
}

void SimChip::check_supplied_pins(const SocketPins& p) {
  checkedSupplies_ = p;
  uint32_t supplied = (p.vppPositions | p.vccPositions) & connected_;
  while (supplied) {
    // The loop condition keeps zero away from __builtin_ctz, whose result is undefined for it.
    const int position = __builtin_ctz(supplied) + 1;
    const uint32_t b = position_bit(position);
    // Clears the lowest set bit, 0110 to 0100, so each supplied position is visited once.
    supplied &= supplied - 1;
    const uint16_t limit = (b & supplyCapable_) ? ratings_.vppDamage_mv : (b & a9Position_) ? a9Damage_mv : ratings_.logicDamage_mv;
    // A voltage exactly at the limit does no harm.
    if (p.mv(position) > limit) damaged_ = true;
  }
}

// Most cells take their charge with one pulse; a few need two or three and a rare one up to six,
// fixed per part and cell like the spread of a real wafer.
unsigned SimChip::pulses_needed(uint32_t address) const {
  // A weak-cell fault comes first, so it also overrides single-pulse parts.
  for (const WeakCell& w : faults_.weak)
    if (w.address == address) return w.pulses;
  if (ratings_.singlePulse) return 1;
  const uint32_t r = mix(serial_ * 0x9e3779b9u ^ address) % 1000;
  if (r < 880) return 1;
  if (r < 960) return 2;
  if (r < 990) return 3;
  // r is 990 to 999 here, giving 4 to 6 pulses: 995 % 3 is 2, so 6.
  return 4 + r % 3;
}

bool SimChip::never_programs(uint32_t address) const {
  return std::find(faults_.neverPrograms.begin(), faults_.neverPrograms.end(), address) != faults_.neverPrograms.end();
}

void SimChip::store(uint32_t address, uint8_t value) {
  // Rewriting the same value neither counts as a change nor marks the chip dirty.
  if (address >= cells_.size() || cells_[address] == value) return;
  cells_[address] = value;
  ++counters_.cellsChanged;
  dirty_ = true;
}

std::unique_ptr<SimChip> make_chip(Family family, Vpp vpp, Algorithm algorithm, uint32_t serial, ChipFaults faults,
                                   bool fastWrite) {
  const ChipDatasheet* sheet = datasheet_for_family(family);
  if (!sheet) return nullptr;
  const ChipRatings ratings = ratings_for(*sheet, vpp, algorithm, fastWrite);
  if (sheet->modes == ModeTable::eepromWrite) return std::make_unique<EepromChip>(*sheet, ratings, serial, std::move(faults));
  return std::make_unique<EpromChip>(*sheet, ratings, serial, std::move(faults));
}
