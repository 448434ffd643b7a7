// SPDX-License-Identifier: GPL-3.0-or-later
#include "sim/chip_eprom.h"

#include <algorithm>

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
  // The lines with a set-up time before the pulse: CE has one of its own only where PGM is the
  // strobe, and OE/Vpp's is Vpp's.
  const ChipTiming& t = timing_;
  setupLines_ = address_positions() | data_positions();
  longestSetup_ns_ = std::max(t.addressSetup_ns, t.dataSetup_ns);
  if (sheet.modes == ModeTable::pgmPin) setupLines_ |= ceBit_, longestSetup_ns_ = std::max(longestSetup_ns_, t.ceSetup_ns);
  if (sheet.modes != ModeTable::oeVpp) setupLines_ |= oeBit_, longestSetup_ns_ = std::max(longestSetup_ns_, t.oeSetup_ns);
}

namespace {
constexpr uint8_t outputsOn = 1, programOn = 2, deselected = 4, lowVppStrobe = 8;
// The pin levels that decide the mode, as an index into the mode table.
constexpr unsigned ceHigh = 1, oeHigh = 2, pgmHigh = 4, powered = 8, vppUp = 16, vppProgramming = 32;

// One line of the datasheet mode table: what the part does at these levels.
uint8_t decode_mode(ModeTable modes, bool readNeedsPgmHigh, unsigned key) {
  const bool ceLow = !(key & ceHigh), oeLow = !(key & oeHigh), pgmLow = !(key & pgmHigh);
  const bool up = key & vppUp, programming = key & vppProgramming;
  bool outputs = false, strobe = false;  // strobe: the program mode but for the level of Vpp
  switch (modes) {
    case ModeTable::cePgmHigh:
      outputs = ceLow && oeLow;
      strobe = !ceLow && !oeLow;
      break;
    case ModeTable::oeVpp:
      // One pin: below the logic threshold it enables the outputs, at Vpp it programs.
      outputs = ceLow && oeLow;
      strobe = ceLow;
      break;
    case ModeTable::pgmPin:
      outputs = ceLow && oeLow && (!pgmLow || (!readNeedsPgmHigh && !up));
      strobe = ceLow && !oeLow && pgmLow;
      break;
    case ModeTable::ceStrobe:
      outputs = oeLow && (ceLow || up);
      strobe = ceLow && !oeLow;
      break;
    case ModeTable::eepromWrite: break;
  }
  uint8_t mode = 0;
  if ((key & powered) && outputs) mode |= outputsOn;
  if ((key & powered) && strobe && programming) mode |= programOn;
  if ((key & powered) && strobe && up && !programming) mode |= lowVppStrobe;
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
    const uint16_t vcc = (supplied & vccBit_) ? p.mv_at(vccBit_) : 0;
    const bool vppAtLevel = vpp >= vppProgramming_mv_;
    vpp_mv_ = vpp;
    supplyKey_ = (vcc >= vccOperating_mv ? powered : 0) | (vpp > 6'000 ? vppUp : 0) | (vppAtLevel ? vppProgramming : 0);
    if (vppAtLevel != vppAtLevel_) {
      vppAtLevel_ = vppAtLevel;
      vppChanged_ns_ = now_ns;
      if (vppAtLevel) vppRaised_ns_ = now_ns;
    }
    if (vcc != vcc_mv_) {
      vcc_mv_ = vcc;
      vccChanged_ns_ = now_ns;
      // Vcc leaving the window during a pulse costs the pulse what it costs one started there.
      if (programming_ && !pulseVccOutside_) pulseVccOutside_ = outside_vcc_window();
    }
  }
  if (holdPending_) check_holds(p, now_ns);
  const unsigned key = ((p.high & ceBit_) ? ceHigh : 0) | ((p.high & oeBit_) ? oeHigh : 0) |
                       ((p.high & pgmBit_) ? pgmHigh : 0) | supplyKey_;
  const uint8_t mode = modeTable_[key];
  drivesBus_ = mode & outputsOn;
  // A strobe with Vpp up but short of its level programs nothing, and is counted once.
  const bool lowVpp = mode & lowVppStrobe;
  if (lowVpp != lowVppStrobing_) {
    if (lowVpp) ++counters_.timing[TimingCheck::programVpp];
    lowVppStrobing_ = lowVpp;
  }
  const bool program = mode & programOn;
  if (program || programming_) {
    const uint32_t a = address(p);
    const uint8_t d = data_in(p);
    const bool samePulse = programming_ && program && a == pulseAddress_ && d == pulseData_;
    if (programming_ && !samePulse) {
      end_pulse(now_ns);
      holdMark_ = p.times.mark_at(now_ns);
      // What moved with the strobe's end is looked at now, whatever comes next.
      if (holdPending_) check_holds(p, now_ns);
    }
    if (program && !samePulse) {
      pulseStart_ns_ = now_ns;
      pulseAddress_ = a;
      pulseData_ = d;
      pulseSetupFailed_ = setup_failed(p, now_ns);
      pulseVccOutside_ = outside_vcc_window();
      if (vpp_mv_ > ratings_.vppMax_mv) ++counters_.timing[TimingCheck::programVpp];
    }
    programming_ = program;
  }
  // While a pulse runs, a change of address or data ends it: the cell that was charged so far
  // keeps its charge and the new one starts at zero.
  watch_ = (mode & deselected) ? ceWatch_ : controlMask_ | (program ? addressDataMask_ : 0);
}

bool EpromChip::setup_failed(const SocketPins& p, uint64_t now_ns) {
  const ChipTiming& t = timing_;
  pulseLate_ns_ = 0;
  // The usual case: nothing the pulse depends on moved within the longest set-up time.
  if (!p.times.changed_within(setupLines_, now_ns, longestSetup_ns_) && now_ns - vppRaised_ns_ >= t.vppSetup_ns &&
      now_ns - vccChanged_ns_ >= t.vccSetup_ns)
    return false;
  bool failed = too_soon(p, address_positions(), now_ns, t.addressSetup_ns, TimingCheck::addressSetup);
  if (datasheet_.modes == ModeTable::pgmPin) failed |= too_soon(p, ceBit_, now_ns, t.ceSetup_ns, TimingCheck::ceSetup);
  if (datasheet_.modes != ModeTable::oeVpp) failed |= too_soon(p, oeBit_, now_ns, t.oeSetup_ns, TimingCheck::oeSetup);
  const auto supply_too_soon = [&](uint64_t since_ns, uint32_t figure_ns, TimingCheck check) {
    if (figure_ns == 0 || now_ns - since_ns >= figure_ns) return false;
    ++counters_.timing[check];
    return true;
  };
  failed |= supply_too_soon(vppRaised_ns_, t.vppSetup_ns, TimingCheck::vppSetup);
  failed |= supply_too_soon(vccChanged_ns_, t.vccSetup_ns, TimingCheck::vccSetup);
  // A data line that fell to 0 (program) within tDS starts its column's programming late: the
  // cell gets the pulse less the shortfall. One that rose to 1 (inhibit) before the pulse costs
  // nothing.
  uint64_t fell_ns = 0;
  if (too_soon(p, data_positions(), now_ns, t.dataSetup_ns, TimingCheck::dataSetup) &&
      p.times.latest_change_after(data_positions() & ~p.high, now_ns - t.dataSetup_ns, fell_ns))
    pulseLate_ns_ = t.dataSetup_ns - (now_ns - fell_ns);
  return failed;
}

// Looks at what moved since the last look, for as long as the hold window lasts. The part is not
// told of every move of address and data: it finds them in the line history when it is next told
// of anything (at the latest when it is read or strobed again).
void EpromChip::check_holds(const SocketPins& p, uint64_t now_ns) {
  const ChipTiming& t = timing_;
  uint32_t moved = 0;  // the lines that moved within their hold time
  p.times.changes_since(holdMark_, [&](uint64_t at_ns, uint32_t positions, uint32_t levels) {
    const uint64_t after_ns = at_ns - holdFrom_ns_;
    if (after_ns >= t.longest_hold_ns()) return false;
    if (after_ns < t.dataHold_ns) moved |= positions & data_positions();
    if (after_ns < t.oeHold_ns && datasheet_.modes != ModeTable::oeVpp) moved |= positions & oeBit_;
    // An address that moves too early takes the field along: the byte goes into the cell the
    // part was addressing then as well.
    if (after_ns < t.addressHold_ns && (positions & address_positions())) {
      moved |= positions & address_positions();
      SocketPins then{};
      then.high = levels;
      const uint32_t a = address(then);
      if (a < cells_.size() && !never_programs(a)) store(a, uint8_t(cells_[a] & pulseData_));
    }
    return true;
  });
  // Data that moves after the strobe has ended no longer steers the field, which went with the
  // strobe: counted, without effect on the cell.
  if (moved & data_positions()) ++counters_.timing[TimingCheck::dataHold];
  if (moved & address_positions()) ++counters_.timing[TimingCheck::addressHold];
  // OE/Vpp leaving Vpp is a supply change, which the part is always told of.
  const bool oeMoved = datasheet_.modes == ModeTable::oeVpp
                           ? vppChanged_ns_ > holdSeen_ns_ && vppChanged_ns_ - holdFrom_ns_ < t.oeHold_ns
                           : (moved & oeBit_) != 0;
  if (oeMoved) {
    ++counters_.timing[TimingCheck::oeHold];
    if (pulseStored_) cells_[pulseAddress_] = cellBeforePulse_;
    pulseStored_ = false;
  }
  holdSeen_ns_ = now_ns;
  if (now_ns - holdFrom_ns_ >= t.longest_hold_ns()) holdPending_ = false;
}

void EpromChip::end_pulse(uint64_t now_ns) {
  const uint64_t elapsed_ns = now_ns - pulseStart_ns_;
  uint64_t length_ns = elapsed_ns > pulseLate_ns_ ? elapsed_ns - pulseLate_ns_ : 0;
  if (length_ns < ratings_.shortest_ns || pulseSetupFailed_) return;
  if (pulseVccOutside_) length_ns /= 2;
  pulseStored_ = false;
  holdPending_ = true;
  holdFrom_ns_ = now_ns;
  holdSeen_ns_ = now_ns - 1;
  ++counters_.pulses;
  const uint32_t a = pulseAddress_;
  if (a >= cells_.size()) return;
  if (charge_us_.empty()) charge_us_.assign(cells_.size(), 0);
  const uint64_t charge_us = uint64_t(charge_us_[a]) + length_ns / 1000;
  charge_us_[a] = charge_us > 0xffffffffu ? 0xffffffffu : uint32_t(charge_us);
  if (never_programs(a)) return;
  if (charge_us * 1000 >= ratings_.takes_ns * pulses_needed(a)) {
    pulseStored_ = true;
    cellBeforePulse_ = cells_[a];
    store(a, uint8_t(cells_[a] & pulseData_));
  }
}

PinDrive EpromChip::drive(const SocketPins& p, uint64_t now_ns) {
  if (holdPending_) check_holds(p, now_ns);
  return checked_output(p, now_ns);
}
