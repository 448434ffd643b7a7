// SPDX-License-Identifier: GPL-3.0-or-later
#include "sim/chip_eprom.h"

EpromChip::EpromChip(const ChipDatasheet& sheet, const ChipRatings& ratings, uint32_t serial, ChipFaults faults)
    : SimChip(sheet, ratings, serial, std::move(faults)) {
  switch (sheet.modes) {
    case ModeTable::cePgmHigh: ce_ = position_of(PinRole::cePgm); oe_ = position_of(PinRole::oe); vpp_ = position_of(PinRole::vpp); break;
    case ModeTable::oeVpp: ce_ = position_of(PinRole::ce); oe_ = vpp_ = position_of(PinRole::oeVpp); break;
    case ModeTable::pgmPin:
      ce_ = position_of(PinRole::ce); oe_ = position_of(PinRole::oe); pgm_ = position_of(PinRole::pgm); vpp_ = position_of(PinRole::vpp);
      break;
    case ModeTable::ceStrobe: ce_ = position_of(PinRole::ce); oe_ = position_of(PinRole::oe); vpp_ = position_of(PinRole::vpp); break;
    case ModeTable::eepromWrite: break;
  }
  vcc_ = position_of(PinRole::vcc);
  for (int p : {ce_, oe_, pgm_, vpp_, vcc_})
    if (p) controlMask_ |= position_bit(p);
  for (int pin = 1; pin <= sheet.pinCount; ++pin) {
    const PinRole r = sheet.pins[pin - 1];
    if (is_address(r) || is_data(r)) addressDataMask_ |= position_bit(socket_position(sheet.pinCount, pin));
  }
  const auto bit = [](int position) { return position ? position_bit(position) : 0u; };
  ceBit_ = bit(ce_), oeBit_ = bit(oe_), pgmBit_ = bit(pgm_), vppBit_ = bit(vpp_), vccBit_ = bit(vcc_);
  ceWatch_ = ceBit_ | vppBit_;
  vppProgramming_mv_ = ratings.vpp_mv ? ratings.vppMin_mv : 0xffff;
  watch_ = controlMask_;
  build_mode_table();
}

namespace {
constexpr uint8_t outputsOn = 1, programOn = 2, deselected = 4;
// The pin levels that decide the mode, as an index into the mode table.
constexpr unsigned ceHigh = 1, oeHigh = 2, pgmHigh = 4, powered = 8, vppUp = 16, vppProgramming = 32;

// One line of the datasheet mode table: what the part does at these levels.
uint8_t decode_mode(ModeTable modes, bool readNeedsPgmHigh, unsigned key) {
  const bool ceLow = !(key & ceHigh), oeLow = !(key & oeHigh), pgmLow = !(key & pgmHigh);
  const bool up = key & vppUp, programming = key & vppProgramming;
  bool outputs = false, program = false;
  switch (modes) {
    case ModeTable::cePgmHigh:
      outputs = ceLow && oeLow;
      program = programming && !ceLow && !oeLow;
      break;
    case ModeTable::oeVpp:
      // One pin: below the logic threshold it enables the outputs, at Vpp it programs.
      outputs = ceLow && oeLow;
      program = programming && ceLow;
      break;
    case ModeTable::pgmPin:
      outputs = ceLow && oeLow && (!pgmLow || (!readNeedsPgmHigh && !up));
      program = programming && ceLow && !oeLow && pgmLow;
      break;
    case ModeTable::ceStrobe:
      outputs = oeLow && (ceLow || up);
      program = programming && ceLow && !oeLow;
      break;
    case ModeTable::eepromWrite: break;
  }
  uint8_t mode = 0;
  if ((key & powered) && outputs) mode |= outputsOn;
  if ((key & powered) && program) mode |= programOn;
  // A part deselected by a high CE (every part but the 2716, whose CE/PGM high is the program
  // level) ignores its other inputs until CE falls, as long as no Vpp on it opens the 27256's
  // verify.
  if (modes != ModeTable::cePgmHigh && !ceLow && !(modes == ModeTable::ceStrobe && up)) mode |= deselected;
  return mode;
}
}  // namespace

void EpromChip::build_mode_table() {
  for (unsigned key = 0; key < 64; ++key) modeTable_[key] = decode_mode(datasheet_.modes, datasheet_.readNeedsPgmHigh, key);
}

void EpromChip::pins_changed(const SocketPins& p, uint64_t now_ns) {
  // Power and programming voltage come from the supplies alone: a logic line on the Vcc or Vpp
  // pin powers nothing and is far below any programming voltage.
  if (supplies_changed(p)) {
    const uint32_t supplied = p.vppPositions | p.vccPositions;
    const uint16_t vpp = (supplied & vppBit_) ? p.mv_at(vppBit_) : 0;
    supplyKey_ = ((supplied & vccBit_) && p.mv_at(vccBit_) >= vccOperating_mv ? powered : 0) |
                 (vpp > 6'000 ? vppUp : 0) | (vpp >= vppProgramming_mv_ ? vppProgramming : 0);
  }
  const unsigned key = ((p.high & ceBit_) ? ceHigh : 0) | ((p.high & oeBit_) ? oeHigh : 0) |
                       ((p.high & pgmBit_) ? pgmHigh : 0) | supplyKey_;
  const uint8_t mode = modeTable_[key];
  drivesBus_ = mode & outputsOn;
  const bool program = mode & programOn;
  if (program || programming_) {
    const uint32_t a = address(p);
    const uint8_t d = data_in(p);
    const bool samePulse = programming_ && program && a == pulseAddress_ && d == pulseData_;
    if (programming_ && !samePulse) end_pulse(now_ns);
    if (program && !samePulse) {
      pulseStart_ns_ = now_ns;
      pulseAddress_ = a;
      pulseData_ = d;
    }
    programming_ = program;
  }
  // While a pulse runs, a change of address or data ends it: the cell that was charged so far
  // keeps its charge and the new one starts at zero.
  watch_ = (mode & deselected) ? ceWatch_ : controlMask_ | (program ? addressDataMask_ : 0);
}

void EpromChip::end_pulse(uint64_t now_ns) {
  const uint64_t length_ns = now_ns - pulseStart_ns_;
  if (length_ns < ratings_.shortest_ns) return;
  ++counters_.pulses;
  const uint32_t a = pulseAddress_;
  if (a >= cells_.size()) return;
  if (charge_us_.empty()) charge_us_.assign(cells_.size(), 0);
  const uint64_t charge_us = uint64_t(charge_us_[a]) + length_ns / 1000;
  charge_us_[a] = charge_us > 0xffffffffu ? 0xffffffffu : uint32_t(charge_us);
  if (never_programs(a)) return;
  if (charge_us * 1000 >= ratings_.takes_ns * pulses_needed(a)) store(a, uint8_t(cells_[a] & pulseData_));
}

PinDrive EpromChip::drive(const SocketPins& p, uint64_t) { return data_out(output_value(address(p))); }
