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
  if (never_programs(a) || !pendingStores_) return;
  for (size_t i = 0; i < faults_.weak.size(); ++i)
    if (faults_.weak[i].address == a && ++weakWrites_[i] < faults_.weak[i].pulses) return;
  store(a, pendingData_);
}

void EepromChip::pins_changed(const SocketPins& p, uint64_t now_ns) {
  if (supplies_changed(p)) {
    vcc_mv_ = ((p.vppPositions | p.vccPositions) & position_bit(vcc_)) ? p.mv(vcc_) : 0;
    powered_ = vcc_mv_ >= vccOperating_mv;
  }
  finish_write(now_ns);
  const bool powered = powered_;
  const bool ceLow = !p.is_high(ce_);
  const bool oeLow = !p.is_high(oe_);
  const bool weLow = !p.is_high(we_);
  const bool strobe = powered && ceLow && weLow && !oeLow;
  const ChipTiming& t = timing_;
  if (strobe && !strobing_) {
    strobeStart_ns_ = now_ns;
    latchedAddress_ = address(p);
    // The address latch and the write logic take WE's fall only after their set-up times.
    strobeSetupFailed_ = too_soon(p, address_positions(), now_ns, t.addressSetup_ns, TimingCheck::addressSetup);
    strobeSetupFailed_ |= too_soon(p, position_bit(oe_), now_ns, t.oeSetup_ns, TimingCheck::oeSetup);
  }
  // The data latch takes the data as WE rises: data that has not stood for tDS is not written.
  const bool strobeEnds = !strobe && strobing_;
  if (strobeEnds && too_soon(p, data_positions(), now_ns, t.dataSetup_ns, TimingCheck::dataSetup)) strobeSetupFailed_ = true;
  if (strobeEnds && !strobeSetupFailed_ && powered && !busy(now_ns) && now_ns - strobeStart_ns_ >= shortestWritePulse_ns) {
    ++counters_.pulses;
    writePending_ = true;
    busyUntil_ns_ = now_ns + ratings_.writeCycle_ns;
    pendingAddress_ = latchedAddress_;
    pendingData_ = data_in(p);
    // Outside its supply range the part runs the cycle, but the byte it leaves is not the one
    // written: counted, and the cell keeps what it held.
    pendingStores_ = !outside(vcc_mv_, ratings_.programVccMin_mv, ratings_.programVccMax_mv, TimingCheck::programVcc);
  }
  strobing_ = strobe;
  drivesBus_ = powered && ceLow && oeLow && !weLow;
  // With CE high the part neither reads nor writes: only CE matters until it falls.
  watch_ = ceLow ? controlMask_ : position_bit(ce_);
}

PinDrive EepromChip::drive(const SocketPins& p, uint64_t now_ns) {
  finish_write(now_ns);
  const uint8_t value = output_value(address(p));
  // DATA polling: until the cycle ends, I/O7 shows the complement of the bit being written.
  if (busy(now_ns)) return checked_output(p, now_ns, uint8_t((value & 0x7f) | (~pendingData_ & 0x80)));
  return checked_output(p, now_ns, value);
}
