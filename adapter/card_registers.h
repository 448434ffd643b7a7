// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The adapter card's nine ports, offsets from its I/O base, and the bits that the driver and the
// pin test drive. Two 8255s: the first (base+0..3) carries the data bus and the address lines,
// the second (base+4..7) the supply levels, the socket selects and the routing switches, with the
// over-current and timebase inputs in the high half of its port C. base+8 is the identification
// answer.
#include <cstdint>

namespace reg {
inline constexpr int data = 0;         // first 8255 port A: the data bus
inline constexpr int addressLow = 1;   // first 8255 port B: address bits 0-7
inline constexpr int addressHigh = 2;  // first 8255 port C: address bits 8-13 and logic lines
inline constexpr int dataMode = 3;     // first 8255 mode word
inline constexpr int supply = 4;       // second 8255 port A: supply levels and strobes
inline constexpr int select = 5;       // second 8255 port B: socket selects (0 = selected)
inline constexpr int routing = 6;      // second 8255 port C: routing out (low half), status in
inline constexpr int supplyMode = 7;   // second 8255 mode word
inline constexpr int identification = 8;
}  // namespace reg

// Mode words. 80h: all ports out; 90h turns port A of the first 8255 (the data bus) into an
// input while chips are read. The second 8255 keeps 88h for the whole run: ports A and B and the
// low half of C out, the high half of C in.
inline constexpr uint8_t modeAllOutput = 0x80;
inline constexpr uint8_t modeDataBusInput = 0x90;
inline constexpr uint8_t modeDataBusInputBit = 0x10;
inline constexpr uint8_t modeSupplyPpi = 0x88;

// base+2.
inline constexpr uint8_t pin23Line = 0x08;      // bit 3
inline constexpr uint8_t pin26Line = 0x20;      // bit 5
inline constexpr uint8_t address14Line = 0x40;  // bit 6: address bit 14 inverted, or the program/write strobe
inline constexpr uint8_t pin1Line = 0x80;       // bit 7

// base+4. Bit 0 is pin 29 (address bit 16 of the 271000, read strobe of the 27301), bit 1 pin 22
// (the read strobe of the others, address bit 16 of the 27301; low = outputs enabled), bit 2
// pin 31 (program strobe of the 271000 and 27301); bits 3-5 the Vpp level, bits 6-7 the Vcc level.
inline constexpr uint8_t readStrobe27301 = 0x01;
inline constexpr uint8_t readStrobe = 0x02;
inline constexpr uint8_t programStrobe = 0x04;
inline constexpr uint8_t vccLevelBits = 0xc0;

// Supply level codes.
inline constexpr uint8_t vpp5V = 0;
inline constexpr uint8_t vppOff = 7;
inline constexpr uint8_t vcc5V = 0;
inline constexpr uint8_t vccOff = 3;

// base+5: no socket selected; the identification counter's ENABLE (bit 2) and CLOCK (bit 3).
inline constexpr uint8_t noSocketSelected = 0xff;
inline constexpr uint8_t counterEnable = 0x04;
inline constexpr uint8_t counterClock = 0x08;

// base+6 out: 0 routes Vpp to pins 22, 23 and 1 (bits 0-2); 1 routes Vcc to pin 26 (bit 3).
inline constexpr uint8_t vppToPin22 = 0x01;
inline constexpr uint8_t vppToPin23 = 0x02;
inline constexpr uint8_t vppToPin1 = 0x04;
inline constexpr uint8_t vccToPin26 = 0x08;

// base+6 in: both over-current sense bits high while no supply is overloaded; the program
// timebase (bit 6) and the fast timebase (bit 7).
inline constexpr uint8_t overCurrentSenseBits = 0x30;
inline constexpr uint8_t programTimebaseBit = 6;
inline constexpr uint8_t fastTimebaseBit = 7;
