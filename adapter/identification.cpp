// SPDX-License-Identifier: GPL-3.0-or-later
// The card's identification logic, which these steps expect:
//
//   An 8-bit binary counter Q7..Q0. base+5 bit 2 is its ENABLE, base+5 bit 3 its CLOCK. A rising
//   edge of CLOCK while ENABLE is low clears the counter to 00h (a synchronous clear); a rising
//   edge while ENABLE is high counts it up by one, modulo 256. base+8 bits 0 to 3 answer
//   (Q7..Q4) XOR (Q3..Q0) XOR 1010b; bits 4 to 7 of base+8 are not driven by the card.
//
// The constant 1010b keeps both an open bus (all ones, Fh) and a bus held low (0h) from matching
// the first step, and the eight counts exercise every counter bit, the carry into the high nibble
// and the wrap-around of 256 pulses (count 0) back to 00h.
#include "adapter/identification.h"

#include "adapter/card_registers.h"
#include "adapter/image_bits.h"

const IdentifyStep identifySteps[8] = {
    {0x01, 0xb}, {0x22, 0xa}, {0x47, 0x9}, {0x80, 0x2}, {0x9d, 0xe}, {0xe5, 0x1}, {0x3f, 0x6}, {0x00, 0xa},
};

// Straight port writes without settle times: the counter is clocked as fast as the bus allows.
bool AdapterDriver::adapter_identify_step(uint16_t count, uint16_t expected) {
  uint8_t& select = images_.selectImage;
  clear_bits(select, counterEnable | counterClock);
  out(reg::select, select);
  set_bits(select, counterClock);
  out(reg::select, select);
  clear_bits(select, counterClock);
  out(reg::select, select);
  set_bits(select, counterEnable);
  out(reg::select, select);
  const unsigned pulses = (count & 0xff) == 0 ? 256u : (count & 0xffu);
  for (unsigned i = 0; i < pulses; ++i) {
    set_bits(select, counterClock);
    out(reg::select, select);
    clear_bits(select, counterClock);
    out(reg::select, select);
  }
  const uint8_t answer = in(reg::identification) & 0x0f;
  return answer == (expected & 0xff);
}

bool adapter_identify(AdapterDriver& driver) {
  for (const IdentifyStep& step : identifySteps) {
    if (!driver.adapter_identify_step(step.count, step.expected)) return false;
  }
  return true;
}
