// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The system adapter card: two 8255 PPIs, the identification counter behind base+8, the Vpp and
// Vcc supplies with their level decoders and routing switches, the over-current sense inputs and
// the two timebases. It knows nothing of the chips: it drives lines (CardLines) and reads back the
// inputs that the sockets give it.
//
//   base+0..3  8255 no. 1: port A data bus, port B address 0-7, port C address 8-15, control
//   base+4..7  8255 no. 2: port A logic lines and supply level codes, port B select lines and the
//              identification clock/enable, port C routing switches (out) and status (in), control
//   base+8     identification answer (bits 0-3; bits 4-7 not driven)
//
// The 8255 outputs have pull-ups: while a port is an input (after power-up, before its mode
// word), its lines sit high, which leaves both supplies at their "off" codes and every socket
// deselected.
#include <cstdint>

#include "sim/wiring.h"

// Intel 8255 in mode 0, as far as the card uses it. A mode word (bit 7 set) sets the port
// directions and clears every output latch; a control byte with bit 7 clear sets or resets one
// bit of port C.
struct Ppi8255 {
  uint8_t latch[3] = {0, 0, 0};
  uint8_t control = 0x9b;  // after reset: every port an input

  bool a_input() const { return control & 0x10; }
  bool b_input() const { return control & 0x02; }
  bool c_low_input() const { return control & 0x01; }
  bool c_high_input() const { return control & 0x08; }

  void write_control(uint8_t value);
  // The level of a port's lines as far as the 8255 drives them (pulled up where it does not).
  uint8_t lines_a() const { return a_input() ? 0xff : latch[0]; }
  uint8_t lines_b() const { return b_input() ? 0xff : latch[1]; }
  uint8_t lines_c() const {
    return uint8_t((c_low_input() ? 0x0f : latch[2] & 0x0f) | (c_high_input() ? 0xf0 : latch[2] & 0xf0));
  }
};

// Supply levels of the level codes of base+4.
inline constexpr uint16_t vppLevel_mv[8] = {5'000, 12'500, 12'750, 13'000, 21'000, 25'000, 0, 0};
inline constexpr uint16_t vccLevel_mv[4] = {5'000, 6'000, 6'250, 0};

// Timebases on base+6. The program timebase has the 1.25 ms period that the normal algorithms'
// counts imply (40 periods = 50 ms); the fast timebase runs at 10 kHz, a 100 us period, so that
// one quick-pulse unit is the 0.1 ms pulse of the quick-pulse algorithms. Both are square waves,
// high for the first half of their period, and run from the card's power-up (time 0).
inline constexpr uint64_t programTimebase_ns = 1'250'000;
inline constexpr uint64_t fastTimebase_ns = 100'000;

class AdapterCard {
 public:
  static constexpr uint8_t programTimebaseBit = 0x40;
  static constexpr uint8_t fastTimebaseBit = 0x80;
  static constexpr uint8_t vccSenseBit = 0x10;
  static constexpr uint8_t vppSenseBit = 0x20;

  void write(unsigned offset, uint8_t value);

  const CardLines& lines() const { return lines_; }
  bool data_bus_input() const { return ppi_[0].a_input(); }

  // A read of an output port returns its latch. dataBus is what the sockets put on the data bus,
  // statusInputs the over-current and timebase inputs of base+6 bits 4-7.
  uint8_t read(unsigned offset, uint8_t dataBus, uint8_t statusInputs, uint8_t floatingValue) const;

  static uint8_t timebases(uint64_t now_ns) {
    return uint8_t(((now_ns % programTimebase_ns) < programTimebase_ns / 2 ? programTimebaseBit : 0) |
                   ((now_ns % fastTimebase_ns) < fastTimebase_ns / 2 ? fastTimebaseBit : 0));
  }
  // The first edge of either timebase after now_ns.
  static uint64_t next_timebase_edge(uint64_t now_ns) {
    constexpr uint64_t ph = programTimebase_ns / 2, fh = fastTimebase_ns / 2;
    const uint64_t p = (now_ns / ph + 1) * ph, f = (now_ns / fh + 1) * fh;
    return p < f ? p : f;
  }

  uint8_t identification_counter() const { return counter_; }
  // (high nibble XOR low nibble XOR Ah) of the counter.
  uint8_t identification_answer() const { return uint8_t(((counter_ >> 4) ^ (counter_ & 0x0f) ^ 0x0a) & 0x0f); }

 private:
  void update_bus_lines();
  void update_supplies();
  void update_select();
  void update_supply_lines();

  Ppi8255 ppi_[2];
  CardLines lines_{};
  uint8_t counter_ = 0;
  bool clockLevel_ = true;
};

// Inline: the simulated programmer calls it on every port write.
inline void AdapterCard::write(unsigned offset, uint8_t value) {
  Ppi8255& a = ppi_[0];
  Ppi8255& b = ppi_[1];
  switch (offset) {
    case 0: a.latch[0] = value; lines_.data = a.lines_a(); return;
    case 1: a.latch[1] = value; lines_.addressLow = a.lines_b(); return;
    case 2: a.latch[2] = value; lines_.addressHigh = a.lines_c(); return;
    case 3: a.write_control(value); update_bus_lines(); return;
    case 4: b.latch[0] = value; update_supplies(); return;
    case 5: b.latch[1] = value; update_select(); return;
    case 6: b.latch[2] = value; lines_.routing = b.lines_c() & 0x0f; return;
    case 7: b.write_control(value); update_supply_lines(); return;
    default: return;  // base+8 is an input
  }
}
