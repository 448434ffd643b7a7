// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// A UV-erasable EPROM (2716 to 27C010). It follows its datasheet's mode table (ModeTable): it
// drives the data pins only in read and program-verify mode, and programs only in program mode:
// Vcc on, the Vpp pin at the rated programming voltage (within its tolerance) and the part's
// program strobe active. Programming can only turn 1 bits into 0. A cell takes the data once the
// pulse time it has received reaches what it needs (most cells one nominal pulse, a few several);
// a pulse far shorter than the part's nominal width leaves no charge at all. Erased cells are FFh.
//
// The part holds the programmer to its datasheet's set-up and hold times (ChipTiming) and counts
// every time it was not given. A pulse that starts before address, CE, OE, Vpp or Vcc have stood
// for their set-up time leaves no charge: the decoders and the high-voltage switch are still
// taking the new levels when the programming field arrives, so the field may go anywhere. A data
// line steers only its own column: one that fell to 0 within tDS gives the cell the pulse less
// the shortfall, one that rose to 1 costs nothing, and data moving after the pulse (tDH) no
// longer matters. An address that moves within tAH puts the byte into the new cell as well, and
// OE (or OE/Vpp) leaving its level within tOEH loses the pulse.
//
// It holds the programmer to its programming supplies too. The datasheets promise a programmed
// cell only at a Vcc within the programming window (ChipRatings): the part's column drivers and
// its high-voltage switch run from Vcc, so a pulse at another Vcc is counted and gives the cell
// half its time: the driver, which pulses a byte until it reads back, gives more pulses and the
// byte still verifies, as a real part programmed at the wrong Vcc looks slow. A strobe with Vpp up but below
// its tolerance programs nothing, a pulse above the tolerance programs: both are counted. Above
// a pin's absolute maximum rating the part is ruined (SimChip).
#include "sim/chip.h"

class EpromChip : public SimChip {
 public:
  EpromChip(const ChipDatasheet& sheet, const ChipRatings& ratings, uint32_t serial, ChipFaults faults);

  void pins_changed(const SocketPins& pins, uint64_t now_ns) override;
  PinDrive drive(const SocketPins& pins, uint64_t now_ns) override;

 private:
  void end_pulse(uint64_t now_ns);
  bool setup_failed(const SocketPins& p, uint64_t now_ns);
  void check_holds(const SocketPins& p, uint64_t now_ns);
  void build_mode_table();
  bool outside_vcc_window() { return outside(vcc_mv_, ratings_.programVccMin_mv, ratings_.programVccMax_mv, TimingCheck::programVcc); }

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
  uint32_t setupLines_ = 0;  // the lines with a set-up time before the pulse
  uint32_t longestSetup_ns_ = 0;
  bool pulseSetupFailed_ = false;
  bool pulseVccOutside_ = false;
  bool lowVppStrobing_ = false;
  uint64_t pulseLate_ns_ = 0;  // how much of the pulse a data line that arrived late missed
  // When Vpp last reached (or left) the programming level and when Vcc last changed.
  bool vppAtLevel_ = false;
  uint64_t vppRaised_ns_ = 0, vppChanged_ns_ = 0;
  uint16_t vcc_mv_ = 0, vpp_mv_ = 0;
  uint64_t vccChanged_ns_ = 0;
  // The hold window after a pulse, and what the cell held before it, should a hold undo it.
  bool holdPending_ = false;
  uint64_t holdFrom_ns_ = 0, holdSeen_ns_ = 0;
  unsigned holdMark_ = 0;  // the first line change not yet looked at
  bool pulseStored_ = false;
  uint8_t cellBeforePulse_ = 0xff;
  // Pulse time per cell in microseconds, allocated at the first pulse.
  std::vector<uint32_t> charge_us_;
};
