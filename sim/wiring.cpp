// SPDX-License-Identifier: GPL-3.0-or-later
#include "sim/wiring.h"

namespace {
using S = LineSource;
constexpr int8_t noSwitch = -1;
}  // namespace

// Position, name, logic source and bit, routing switch (base+6 bit, level that routes the supply,
// the supply). The data lines D0-D7, address lines A0-A15 and GND sit where a 28-pin JEDEC EPROM
// has them; base+2 bit 6 reaches "pin 27" through an inverter, so that the same bit is A14 for
// the 27256 class (written inverted by the driver) and an active-high strobe bit for the PGM or
// WE pin of the 2764 class and the 2817A/2864A.
const PositionWiring socketWiring[socketPositions] = {
    {1, "pin 30", S::vppSupply, 0, noSwitch, 0, S::vppSupply},
    {2, "pin 29", S::supplyLineBit, 0, noSwitch, 0, S::ground},
    {3, "pin 1", S::addressHighBit, 7, 2, 0, S::vppSupply},
    {4, "pin 2", S::addressHighBit, 4, noSwitch, 0, S::ground},
    {5, "pin 3", S::addressLowBit, 7, noSwitch, 0, S::ground},
    {6, "pin 4", S::addressLowBit, 6, noSwitch, 0, S::ground},
    {7, "pin 5", S::addressLowBit, 5, noSwitch, 0, S::ground},
    {8, "pin 6", S::addressLowBit, 4, noSwitch, 0, S::ground},
    {9, "pin 7", S::addressLowBit, 3, noSwitch, 0, S::ground},
    {10, "pin 8", S::addressLowBit, 2, noSwitch, 0, S::ground},
    {11, "pin 9", S::addressLowBit, 1, noSwitch, 0, S::ground},
    {12, "pin 10", S::addressLowBit, 0, noSwitch, 0, S::ground},
    {13, "pin 11", S::dataBit, 0, noSwitch, 0, S::ground},
    {14, "pin 12", S::dataBit, 1, noSwitch, 0, S::ground},
    {15, "pin 13", S::dataBit, 2, noSwitch, 0, S::ground},
    {16, "pin 14", S::ground, 0, noSwitch, 0, S::ground},
    {17, "pin 15", S::dataBit, 3, noSwitch, 0, S::ground},
    {18, "pin 16", S::dataBit, 4, noSwitch, 0, S::ground},
    {19, "pin 17", S::dataBit, 5, noSwitch, 0, S::ground},
    {20, "pin 18", S::dataBit, 6, noSwitch, 0, S::ground},
    {21, "pin 19", S::dataBit, 7, noSwitch, 0, S::ground},
    {22, "pin 20", S::selectLine, 0, noSwitch, 0, S::ground},
    {23, "pin 21", S::addressHighBit, 2, noSwitch, 0, S::ground},
    {24, "pin 22", S::supplyLineBit, 1, 0, 0, S::vppSupply},
    {25, "pin 23", S::addressHighBit, 3, 1, 0, S::vppSupply},
    {26, "pin 24", S::addressHighBit, 1, noSwitch, 0, S::ground},
    {27, "pin 25", S::addressHighBit, 0, noSwitch, 0, S::ground},
    {28, "pin 26", S::addressHighBit, 5, 3, 1, S::vccSupply},
    {29, "pin 27", S::addressHighBitInverted, 6, noSwitch, 0, S::ground},
    {30, "pin 28", S::vccSupply, 0, noSwitch, 0, S::vccSupply},
    {31, "pin 31", S::supplyLineBit, 2, noSwitch, 0, S::ground},
    {32, "pin 32", S::vccSupply, 0, noSwitch, 0, S::vccSupply},
};

SocketWiring::SocketWiring() {
  for (const PositionWiring& w : socketWiring) {
    const uint32_t b = position_bit(w.position);
    const uint32_t bitMask = 1u << w.bit;
    switch (w.source) {
      case S::ground: break;
      case S::dataBit:
        dataPositions_ |= b;
        for (unsigned v = 0; v < 256; ++v)
          if (v & (1u << ((w.position - 1) % 8))) dataFrom_[(w.position - 1) / 8][v] |= uint8_t(bitMask);
        for (unsigned v = 0; v < 256; ++v)
          if (v & bitMask) fromData_[v] |= b;
        break;
      case S::addressLowBit:
        for (unsigned v = 0; v < 256; ++v)
          if (v & bitMask) fromAddressLow_[v] |= b;
        break;
      case S::addressHighBit:
        for (unsigned v = 0; v < 256; ++v)
          if (v & bitMask) fromAddressHigh_[v] |= b;
        break;
      case S::addressHighBitInverted:
        for (unsigned v = 0; v < 256; ++v)
          if (!(v & bitMask)) fromAddressHigh_[v] |= b;
        break;
      case S::supplyLineBit:
        for (unsigned v = 0; v < 8; ++v)
          if (v & bitMask) fromSupplyLines_[v] |= b;
        break;
      case S::selectLine: selectPositions_ |= b; break;
      case S::vppSupply:
        for (uint32_t& r : vppRouted_) r |= b;
        break;
      case S::vccSupply:
        for (uint32_t& r : vccRouted_) r |= b;
        break;
    }
    if (w.routingBit < 0) continue;
    for (unsigned r = 0; r < 16; ++r) {
      const unsigned level = (r >> w.routingBit) & 1u;
      if (level != w.routedLevel) continue;
      if (w.routed == S::vppSupply) vppRouted_[r] |= b;
      if (w.routed == S::vccSupply) vccRouted_[r] |= b;
    }
  }
}

SocketPins SocketWiring::common_pins(const CardLines& lines, uint8_t floatingValue) const {
  SocketPins p;
  p.vpp_mv = lines.vpp_mv;
  p.vcc_mv = lines.vcc_mv;
  p.vppPositions = vppRouted_[lines.routing & 0x0f];
  p.vccPositions = vccRouted_[lines.routing & 0x0f];
  const uint32_t logic = fromData_[lines.dataDriven ? lines.data : floatingValue] |
                         fromAddressLow_[lines.addressLow] | fromAddressHigh_[lines.addressHigh] |
                         fromSupplyLines_[lines.supplyLines & 0x07];
  const uint32_t supplied = p.vppPositions | p.vccPositions;
  p.high = (logic & ~supplied) | (lines.vpp_mv >= SocketPins::logicThreshold_mv ? p.vppPositions : 0) |
           (lines.vcc_mv >= SocketPins::logicThreshold_mv ? p.vccPositions : 0);
  return p;
}

uint8_t SocketWiring::data_byte(uint32_t positionsHigh) const {
  return dataFrom_[0][positionsHigh & 0xff] | dataFrom_[1][(positionsHigh >> 8) & 0xff] |
         dataFrom_[2][(positionsHigh >> 16) & 0xff] | dataFrom_[3][positionsHigh >> 24];
}

const char* SocketWiring::carrier(int position, const CardLines& lines) {
  const PositionWiring& w = socketWiring[position - 1];
  LineSource s = w.source;
  if (w.routingBit >= 0 && ((lines.routing >> w.routingBit) & 1u) == w.routedLevel) s = w.routed;
  switch (s) {
    case S::ground: return "ground";
    case S::dataBit: return "data bus (base+0)";
    case S::addressLowBit: return "address (base+1)";
    case S::addressHighBit: return "address (base+2)";
    case S::addressHighBitInverted: return "base+2 bit 6, inverted";
    case S::supplyLineBit: return "logic line (base+4)";
    case S::selectLine: return "select line (base+5)";
    case S::vppSupply: return "Vpp supply";
    case S::vccSupply: return "Vcc supply";
  }
  return "";
}
