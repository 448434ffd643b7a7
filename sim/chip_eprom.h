// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// A UV-erasable EPROM (2716 to 27C010). It follows its datasheet's mode table (ModeTable): it
// drives the data pins only in read and program-verify mode, and programs only in program mode:
// Vcc on, the Vpp pin at the rated programming voltage (within its tolerance) and the part's
// program strobe active. Programming can only turn 1 bits into 0. A cell takes the data once the
// pulse time it has received reaches what it needs (most cells one nominal pulse, a few several);
// a pulse far shorter than the part's nominal width leaves no charge at all. Erased cells are FFh.
#include "sim/chip.h"

class EpromChip : public SimChip {
 public:
  EpromChip(const ChipDatasheet& sheet, const ChipRatings& ratings, uint32_t serial, ChipFaults faults);

  void pins_changed(const SocketPins& pins, uint64_t now_ns) override;
  PinDrive drive(const SocketPins& pins, uint64_t now_ns) override;

 private:
  void end_pulse(uint64_t now_ns);
  void build_mode_table();

  uint8_t modeTable_[64] = {};
  uint16_t vppProgramming_mv_ = 0xffff;
  unsigned supplyKey_ = 0;

  int ce_ = 0, oe_ = 0, pgm_ = 0, vpp_ = 0, vcc_ = 0;
  uint32_t controlMask_ = 0;
  uint32_t ceWatch_ = 0;
  uint32_t ceBit_ = 0, oeBit_ = 0, pgmBit_ = 0, vppBit_ = 0, vccBit_ = 0;
  uint32_t addressDataMask_ = 0;

  bool programming_ = false;
  uint64_t pulseStart_ns_ = 0;
  uint32_t pulseAddress_ = 0;
  uint8_t pulseData_ = 0xff;
  // Pulse time per cell in microseconds, allocated at the first pulse.
  std::vector<uint32_t> charge_us_;
};
