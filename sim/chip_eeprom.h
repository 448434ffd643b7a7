// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// A 5 V EEPROM (2816A, 2817A, 2864A). A byte write is CE low, OE high and a low pulse on WE: the
// address is latched as the pulse starts, the data as it ends, and then the part clears and
// writes the byte on its own for its write cycle (10 ms, the "H" parts 2 ms: SEEQ 2864/2864H),
// so any value can be written, 1 bits included. During the cycle the part ignores further writes,
// its RDY/BUSY output is low and a read shows DATA polling (SEEQ 2864, Atmel AT28C16): I/O7 the
// complement of the bit being written, the other outputs the byte as it was, whatever the
// address. OE low, WE high or CE high each inhibit a write; below 4.5 V of Vcc it neither reads
// nor writes, and a write at a Vcc outside 4.5-5.5 V is counted and leaves the byte as it was. A write whose address or OE moved within its set-up
// time before WE fell, or whose data moved within tDS before WE rose, does not take place.
#include "sim/chip.h"

class EepromChip : public SimChip {
 public:
  // The shortest WE pulse the parts take (the datasheets' tWP).
  static constexpr uint64_t shortestWritePulse_ns = 100;

  EepromChip(const ChipDatasheet& sheet, const ChipRatings& ratings, uint32_t serial, ChipFaults faults);

  void pins_changed(const SocketPins& pins, uint64_t now_ns) override;
  PinDrive drive(const SocketPins& pins, uint64_t now_ns) override;

  bool busy(uint64_t now_ns) const { return writePending_ && now_ns < busyUntil_ns_; }

 private:
  void finish_write(uint64_t now_ns);

  int ce_ = 0, oe_ = 0, we_ = 0, vcc_ = 0;
  uint32_t controlMask_ = 0;
  bool powered_ = false;
  bool strobing_ = false;
  bool strobeSetupFailed_ = false;
  uint64_t strobeStart_ns_ = 0;
  uint32_t latchedAddress_ = 0;
  bool writePending_ = false;
  uint64_t busyUntil_ns_ = 0;
  uint32_t pendingAddress_ = 0;
  uint8_t pendingData_ = 0xff;
  bool pendingStores_ = true;
  uint16_t vcc_mv_ = 0;
  std::vector<uint16_t> weakWrites_;  // write cycles seen by each weak cell of the faults
};
