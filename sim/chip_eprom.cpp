#include "sim/chip_eprom.h"

EpromChip::EpromChip(const ChipSpec& spec, const ChipRatings& ratings, uint32_t serial, ChipFaults faults)
    : SimChip(spec, ratings, serial, std::move(faults)) {
  switch (spec.modes) {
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
  for (int pin = 1; pin <= spec.pinCount; ++pin) {
    const PinRole r = spec.pins[pin - 1];
    if (is_address(r) || is_data(r)) addressDataMask_ |= position_bit(socket_position(spec.pinCount, pin));
  }
  watch_ = controlMask_;
}

void EpromChip::pins_changed(const SocketPins& p, uint64_t now_ns) {
  check_voltages(p);
  const bool powered = p.mv(vcc_) >= vccOperating_mv;
  const uint16_t vpp = p.mv(vpp_);
  const bool vppUp = vpp > 6'000;
  const bool vppProgramming = ratings_.vpp_mv != 0 && vpp >= ratings_.vppMin_mv;
  const bool ceLow = !p.is_high(ce_);
  const bool oeLow = !p.is_high(oe_);
  const bool pgmLow = pgm_ && !p.is_high(pgm_);

  bool outputs = false, program = false;
  switch (spec_.modes) {
    case ModeTable::cePgmHigh:
      outputs = ceLow && oeLow;
      program = vppProgramming && !ceLow && !oeLow;
      break;
    case ModeTable::oeVpp:
      // One pin: below the logic threshold it enables the outputs, at Vpp it programs.
      outputs = ceLow && oeLow;
      program = vppProgramming && ceLow;
      break;
    case ModeTable::pgmPin:
      outputs = ceLow && oeLow && (!pgmLow || (!spec_.readNeedsPgmHigh && !vppUp));
      program = vppProgramming && ceLow && !oeLow && pgmLow;
      break;
    case ModeTable::ceStrobe:
      outputs = oeLow && (ceLow || vppUp);
      program = vppProgramming && ceLow && !oeLow;
      break;
    case ModeTable::eepromWrite: break;
  }
  drivesBus_ = powered && outputs;
  program = program && powered;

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
  // While a pulse runs, a change of address or data ends it: the cell that was charged so far
  // keeps its charge and the new one starts at zero.
  watch_ = controlMask_ | (program ? addressDataMask_ : 0);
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
