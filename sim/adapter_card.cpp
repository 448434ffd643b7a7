// SPDX-License-Identifier: GPL-3.0-or-later
#include "sim/adapter_card.h"

// Turns bytes written to two 8255 port chips into socket data, address, supply and select lines,
// and answers port reads from latches or outside inputs. A control byte with bit 7 set stores the
// mode and clears the three latches; otherwise bits 1 to 3 pick a port C bit and bit 0 its level,
// so 0x07 sets bit 3.
void Ppi8255::write_control(uint8_t value) {
  if (value & 0x80) {
    control = value;
    latch[0] = latch[1] = latch[2] = 0;
    return;
  }
  const uint8_t bit = uint8_t(1u << ((value >> 1) & 7));
  if (value & 1)
    latch[2] |= bit;
  else
    latch[2] &= uint8_t(~bit);
}

void AdapterCard::update_bus_lines() {
  const Ppi8255& a = ppi_[0];
  lines_.dataDriven = !a.a_input();
  lines_.data = a.lines_a();
  lines_.addressLow = a.lines_b();
  lines_.addressHigh = a.lines_c();
}

void AdapterCard::update_supplies() {
  lines_.supplyLines = ppi_[1].lines_a();
  // A port value of 0x58 picks Vpp entry 3 and Vcc entry 1.
  lines_.vpp_mv = vppLevel_mv[(lines_.supplyLines >> 3) & 7];
  lines_.vcc_mv = vccLevel_mv[(lines_.supplyLines >> 6) & 3];
}

// The identification counter is clocked by base+5 bit 3, with bit 2 as its enable.
void AdapterCard::update_select() {
  lines_.select = ppi_[1].lines_b();
  const bool clock = lines_.select & 0x08;
  // Only a rising edge counts: 0x04 then 0x0C adds one, a repeated 0x0C adds nothing, and 0x00
  // then 0x08 zeroes the counter.
  if (clock && !clockLevel_) counter_ = (lines_.select & 0x04) ? uint8_t(counter_ + 1) : 0;
  clockLevel_ = clock;
}

void AdapterCard::update_supply_lines() {
  update_supplies();
  update_select();
  lines_.routing = ppi_[1].lines_c() & 0x0f;
}

uint8_t AdapterCard::read(unsigned offset, uint8_t dataBus, uint8_t statusInputs, uint8_t floatingValue) const {
  const Ppi8255& a = ppi_[0];
  const Ppi8255& b = ppi_[1];
  switch (offset) {
    case 0: return a.a_input() ? dataBus : a.latch[0];
    case 1: return a.b_input() ? floatingValue : a.latch[1];
    case 2:
      return uint8_t((a.c_low_input() ? floatingValue & 0x0f : a.latch[2] & 0x0f) |
                     (a.c_high_input() ? floatingValue & 0xf0 : a.latch[2] & 0xf0));
    case 4: return b.a_input() ? floatingValue : b.latch[0];
    case 5: return b.b_input() ? floatingValue : b.latch[1];
    case 6:
      // The halves of port C have separate directions, so one read can mix latch bits with status
      // inputs.
      return uint8_t((b.c_low_input() ? floatingValue & 0x0f : b.latch[2] & 0x0f) |
                     (b.c_high_input() ? statusInputs & 0xf0 : b.latch[2] & 0xf0));
    case 8: return uint8_t((floatingValue & 0xf0) | identification_answer());
    default: return floatingValue;  // the control registers cannot be read back
  }
}
