// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// A chip on the bench, outside any card: the test sets the levels on the part's pins by their
// datasheet names and asks what the part drives. The datasheet modes (read, program, write) are
// written here from the mode tables, not from the driver's sequences, and every line stands for
// settle_ns before the strobe moves and after it, and before the outputs are looked at.
#include <memory>
#include <optional>

#include "sim/chip.h"

class ChipBench {
 public:
  // Longer than every set-up, hold and access time of the datasheets.
  static constexpr uint64_t settle_ns = 5'000;

  ChipBench(Family family, Vpp vpp, Algorithm algorithm, ChipFaults faults = {}, bool fastWrite = false)
      : chip(make_chip(family, vpp, algorithm, 0x1234 + index_of(family), std::move(faults), fastWrite)) {
    pins.times.view = &view_;
  }
  ChipBench(const ChipBench&) = delete;
  ChipBench& operator=(const ChipBench&) = delete;

  std::unique_ptr<SimChip> chip;
  SocketPins pins{};
  uint64_t now_ns = settle_ns;  // the line history keeps no change at 0

  const ChipDatasheet& datasheet() const { return chip->datasheet(); }
  bool has(PinRole r) const { return chip->position_of(r) != 0; }

  void logic(PinRole r, bool high) {
    const uint32_t b = bit(r);
    pins.vppPositions &= ~b;
    pins.vccPositions &= ~b;
    level(b, high);
  }
  // The Vpp supply on a pin (one pin at a time carries it here).
  void vpp_on(PinRole r, uint16_t mv) {
    pins.vppPositions = bit(r);
    pins.vpp_mv = mv;
    level(bit(r), mv >= SocketPins::logicThreshold_mv);
  }
  void vcc(uint16_t mv) {
    pins.vccPositions = bit(PinRole::vcc);
    pins.vcc_mv = mv;
    level(bit(PinRole::vcc), mv >= SocketPins::logicThreshold_mv);
  }
  void address(uint32_t a) {
    for (int i = 0; i <= 16; ++i)
      if (has(PinRole(int(PinRole::a0) + i))) logic(PinRole(int(PinRole::a0) + i), (a >> i) & 1);
  }
  void data(uint8_t v) {
    for (int i = 0; i < 8; ++i) logic(PinRole(int(PinRole::d0) + i), (v >> i) & 1);
  }
  void apply() { chip->pins_changed(pins, now_ns); }
  void wait(uint64_t ns) {
    now_ns += ns;
    apply();
  }
  // What the part drives on its data pins, if anything.
  std::optional<uint8_t> outputs() {
    if (!chip->drives_bus()) return std::nullopt;
    const PinDrive d = chip->drive(pins, now_ns);
    uint8_t v = 0;
    for (int i = 0; i < 8; ++i)
      if (d.high & bit(PinRole(int(PinRole::d0) + i))) v |= uint8_t(1u << i);
    return v;
  }

  // The chip-select and strobe pin of the part (CE, or the 2716's CE/PGM).
  PinRole ce() const { return has(PinRole::cePgm) ? PinRole::cePgm : PinRole::ce; }
  PinRole oe() const { return has(PinRole::oeVpp) ? PinRole::oeVpp : PinRole::oe; }

  // Read mode of every table: Vcc 5 V, Vpp pin at 5 V, CE and OE low, PGM and WE high.
  std::optional<uint8_t> read(uint32_t a, bool outputEnable = true) {
    vcc(5'000);
    if (has(PinRole::vpp)) vpp_on(PinRole::vpp, 5'000);
    if (has(PinRole::pgm)) logic(PinRole::pgm, true);
    if (has(PinRole::we)) logic(PinRole::we, true);
    logic(ce(), false);
    logic(oe(), !outputEnable);
    address(a);
    apply();
    wait(settle_ns);
    return outputs();
  }

  // One program pulse (EPROMs) or byte write (EEPROMs) as the datasheet's mode table gives it,
  // with the Vpp supply on vppPin (the part's own Vpp pin unless a test moves it).
  // oeActive: the read strobe left low through the pulse (where it is a pin of its own).
  void program(uint32_t a, uint8_t v, uint64_t pulse_ns, uint16_t vpp_mv, std::optional<PinRole> vppPin = {},
               bool oeActive = false) {
    vcc(chip->ratings().programVcc_mv);
    address(a);
    data(v);
    // The strobe of each table and the level it is pulsed to; the other control pins as the
    // program mode wants them.
    PinRole strobe = PinRole::ce;
    bool active = false;
    switch (datasheet().modes) {
      case ModeTable::cePgmHigh:
        logic(PinRole::oe, true);
        strobe = PinRole::cePgm, active = true;
        break;
      case ModeTable::oeVpp:
        if (vppPin) logic(PinRole::oeVpp, true);
        break;
      case ModeTable::pgmPin:
        logic(PinRole::ce, false);
        logic(PinRole::oe, true);
        strobe = PinRole::pgm;
        break;
      case ModeTable::ceStrobe: logic(PinRole::oe, true); break;
      case ModeTable::eepromWrite:
        logic(PinRole::ce, false);
        logic(PinRole::oe, true);
        strobe = PinRole::we;
        break;
    }
    if (oeActive && has(PinRole::oe)) logic(PinRole::oe, false);
    logic(strobe, !active);
    if (datasheet().modes != ModeTable::eepromWrite) vpp_on(vppPin.value_or(has(PinRole::oeVpp) ? PinRole::oeVpp : PinRole::vpp), vpp_mv);
    apply();
    wait(settle_ns);
    logic(strobe, active);
    apply();
    wait(pulse_ns);
    logic(strobe, !active);
    apply();
    wait(settle_ns);
  }
  // A program pulse with the part's own ratings.
  void program_rated(uint32_t a, uint8_t v) { program(a, v, chip->ratings().pulse_ns, chip->ratings().vpp_mv); }

 private:
  // A level change stamps its positions with the time, as the card's lines are stamped.
  void level(uint32_t b, bool high) {
    const uint32_t changed = (high ? pins.high | b : pins.high & ~b) ^ pins.high;
    pins.high ^= changed;
    if (changed) history_.record(now_ns, changed, pins.high, 0, 0);
  }
  LineHistory history_;
  SocketView view_{&history_, 0, 0};
  uint32_t bit(PinRole r) const { return chip->position_of(r) ? position_bit(chip->position_of(r)) : 0; }
};
