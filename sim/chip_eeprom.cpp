// SPDX-License-Identifier: GPL-3.0-or-later
#include "sim/chip_eeprom.h"

EepromChip::EepromChip(const ChipDatasheet& sheet, const ChipRatings& ratings, uint32_t serial, ChipFaults faults)
    : SimChip(sheet, ratings, serial, std::move(faults)) {
  ce_ = position_of(PinRole::ce);
  oe_ = position_of(PinRole::oe);
  we_ = position_of(PinRole::we);
  vcc_ = position_of(PinRole::vcc);
  controlMask_ = position_bit(ce_) | position_bit(oe_) | position_bit(we_) | position_bit(vcc_);
  watch_ = controlMask_;
  weakWrites_.assign(faults_.weak.size(), 0);
}

void EepromChip::finish_write(uint64_t now_ns) {
  if (!writePending_ || now_ns < busyUntil_ns_) return;
  writePending_ = false;
  const uint32_t a = pendingAddress_;
  if (never_programs(a)) return;
  for (size_t i = 0; i < faults_.weak.size(); ++i)
    if (faults_.weak[i].address == a && ++weakWrites_[i] < faults_.weak[i].pulses) return;
  store(a, pendingData_);
}

void EepromChip::pins_changed(const SocketPins& p, uint64_t now_ns) {
  if (supplies_changed(p))
    powered_ = ((p.vppPositions | p.vccPositions) & position_bit(vcc_)) && p.mv(vcc_) >= vccOperating_mv;
  finish_write(now_ns);
  const bool powered = powered_;
  const bool ceLow = !p.is_high(ce_);
  const bool oeLow = !p.is_high(oe_);
  const bool weLow = !p.is_high(we_);
  const bool strobe = powered && ceLow && weLow && !oeLow;
  if (strobe && !strobing_) {
    strobeStart_ns_ = now_ns;
    latchedAddress_ = address(p);
  }
  if (!strobe && strobing_ && powered && !busy(now_ns) && now_ns - strobeStart_ns_ >= shortestWritePulse_ns) {
    ++counters_.pulses;
    writePending_ = true;
    busyUntil_ns_ = now_ns + datasheet_.writeCycle_ns;
    pendingAddress_ = latchedAddress_;
    pendingData_ = data_in(p);
  }
  strobing_ = strobe;
  drivesBus_ = powered && ceLow && oeLow && !weLow;
  // With CE high the part neither reads nor writes: only CE matters until it falls.
  watch_ = ceLow ? controlMask_ : position_bit(ce_);
}

PinDrive EepromChip::drive(const SocketPins& p, uint64_t now_ns) {
  finish_write(now_ns);
  return data_out(output_value(address(p)));
}
