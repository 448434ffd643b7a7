// SPDX-License-Identifier: GPL-3.0-or-later
// Power-up, addressing and reading for the sixteen device families. The order of the steps is the
// pin protocol of the programmer: each image write is followed by its settle time, each supply
// change by the supply time, and the direct writes ("puts") follow each other without delay.
//
// Bits used below: base+2 bit 6 is address bit 14 inverted or the program/write strobe; base+4
// bit 0 is pin 29 (address bit 16 of the 271000, read strobe of the 27301), bit 1 pin 22 (the
// read strobe of the others, address bit 16 of the 27301), bit 2 pin 31 (program strobe of the
// 271000 and 27301); base+6 bits 0 to 2 route Vpp to pins 22, 23 and 1 (0 = Vpp), bit 3 routes
// Vcc to pin 26 (1 = Vcc).
#include "adapter/adapter_driver.h"
#include "adapter/family_table.h"
#include "adapter/image_bits.h"

namespace {
constexpr uint8_t modeDataBusInput = 0x90;
constexpr uint8_t modeAllOutput = 0x80;
constexpr uint8_t noSocketSelected = 0xff;

constexpr uint8_t readStrobe = 0x02;        // base+4 bit 1, low = outputs enabled
constexpr uint8_t readStrobe27301 = 0x01;   // base+4 bit 0
constexpr uint8_t programStrobe = 0x04;     // base+4 bit 2 (pin 31)
constexpr uint8_t address14Line = 0x40;     // base+2 bit 6
constexpr uint8_t vppToPin23 = 0x02;        // base+6 bit 1
constexpr uint8_t vppToPin1 = 0x04;         // base+6 bit 2
constexpr uint8_t vccToPin26 = 0x08;        // base+6 bit 3

constexpr uint8_t vccOff = 3;
constexpr uint8_t vcc5V = 0;
constexpr uint8_t vppOff = 7;
constexpr uint8_t vpp5V = 0;

// 24-pin parts take their supply on pin 26 of the 28-pin socket.
bool vcc_on_pin_26(uint16_t family) { return family == 0 || family == 1 || family == 13; }

uint8_t rotate_right(uint8_t value, int bits) {
  return static_cast<uint8_t>((value >> bits) | (value << (8 - bits)));
}
}  // namespace

void AdapterDriver::driver_set_device(uint16_t family, uint16_t vppIndex, uint16_t gangIndex, uint16_t algorithm,
                                      uint16_t vccIndex) {
  state_.family = family;
  state_.vppIndex = vppIndex;
  state_.gangIndex = gangIndex;
  state_.algorithm = algorithm;
  state_.vccIndex = vccIndex;
  state_.gangMask = gangMasks[gangIndex & 7];
}

void AdapterDriver::chip_select_socket(uint16_t socket) { images_.selectImage = socketSelectPatterns[socket & 7]; }

void AdapterDriver::chip_power_on() {
  set_vpp_level(vpp5V);
  set_vpp_level(vppOff);
  set_vcc_level(vccOff);
  for (int i = 0; i < 50; ++i) wait_timebase(4);
  adapter_reset();
  set_bits(images_.supplyImage, readStrobe);
  write_image(4);
  out(5, noSocketSelected);
  assign_bits(images_.routingImage, vccToPin26, vcc_on_pin_26(state_.family));
  write_image(6);
  set_vcc_level(vcc5V);
  for (int i = 0; i < 50; ++i) wait_timebase(4);
}

void AdapterDriver::chip_set_address(uint16_t low, uint16_t high) {
  images_.addressLowImage = static_cast<uint8_t>(low & 0xff);
  write_image(1);
  const auto addressHigh = static_cast<uint8_t>(low >> 8);
  const auto addressHighInverted14 = static_cast<uint8_t>(addressHigh ^ address14Line);
  switch (routines_of(state_.family).setAddress) {
    case SetAddressVariant::A:
      images_.addressHighImage = addressHighInverted14;
      write_image(2);
      return;
    case SetAddressVariant::B:
      images_.addressHighImage = addressHighInverted14;
      write_image(2);
      if (state_.algorithm != 4) {
        out(5, 0x00);
        delay_settle();
        out(5, noSocketSelected);
      }
      return;
    case SetAddressVariant::C:
      images_.addressHighImage = addressHigh;
      write_image(2);
      out(5, 0x00);
      delay_settle();
      out(5, noSocketSelected);
      return;
    case SetAddressVariant::D:
      images_.addressHighImage = addressHigh;
      write_image(2);
      return;
    case SetAddressVariant::E:
      images_.addressHighImage = addressHigh;
      set_address_page_27513();
      return;
    case SetAddressVariant::F:
      images_.addressHighImage = addressHighInverted14;
      write_image(2);
      assign_bits(images_.supplyImage, readStrobe27301, high == 1);
      write_image(4);
      write_image(5);
      return;
    case SetAddressVariant::G:
      images_.addressHighImage = addressHighInverted14;
      write_image(2);
      assign_bits(images_.supplyImage, readStrobe, high == 1);
      write_image(4);
      return;
  }
}

// The 27513 takes address bits 8 to 15 from a latch on the card that is loaded from the data bus
// (page bits 14 and 15 in the byte's two low bits) and strobed by base+5 bits 5 and 6, with base+2
// as the latch's enable. While the data bus is an input (read mode) the byte would not leave the
// PC, so the bus is turned to output for the latch and back to input afterwards; the mode words
// clear the address latches of the 8255, which are written again as after every mode word.
void AdapterDriver::set_address_page_27513() {
  const bool readMode = dataBusInput_;
  if (readMode) out(3, modeAllOutput);
  out(0, rotate_right(images_.addressHighImage, 6));
  images_.selectImage = static_cast<uint8_t>((images_.selectImage & 0xc0) | 0x28);
  out(5, images_.selectImage);
  out(2, 0x00);
  clear_bits(images_.selectImage, 0x20);
  out(5, images_.selectImage);
  clear_bits(images_.selectImage, 0x40);
  out(5, images_.selectImage);
  out(2, 0xff);
  set_bits(images_.selectImage, 0x40);
  out(5, images_.selectImage);
  if (readMode) {
    out(3, modeDataBusInput);
    write_image(1);
    write_image(2);
  }
}

void AdapterDriver::chip_enter_read_mode() {
  out(3, modeDataBusInput);
  write_image(1);
  write_image(2);
  switch (routines_of(state_.family).readMode) {
    case ReadModeVariant::A:
      clear_bits(images_.supplyImage, readStrobe);
      write_image(4);
      clear_bits(images_.routingImage, vppToPin23);
      write_image(6);
      set_vpp_level(vpp5V);
      return;
    case ReadModeVariant::B:
      clear_bits(images_.supplyImage, readStrobe);
      write_image(4);
      return;
    case ReadModeVariant::C:
      set_bits(images_.supplyImage, readStrobe);
      write_image(4);
      clear_bits(images_.addressHighImage, address14Line);
      write_image(2);
      clear_bits(images_.routingImage, vppToPin1);
      write_image(6);
      set_vpp_level(vpp5V);
      return;
    case ReadModeVariant::D:
      clear_bits(images_.routingImage, vppToPin1);
      write_image(6);
      set_vpp_level(vpp5V);
      return;
    case ReadModeVariant::E:
      // Vpp off and bits 1 and 2 high, bit 0 low, put without the supply time.
      images_.supplyImage = static_cast<uint8_t>((images_.supplyImage & 0xfe) | 0x3e);
      out(4, images_.supplyImage);
      set_bits(images_.selectImage, 0x20);
      out(5, images_.selectImage);
      set_bits(images_.selectImage, 0x40);
      out(5, images_.selectImage);
      images_.selectImage = static_cast<uint8_t>((images_.selectImage & 0xfe) | 0x1e);
      out(5, images_.selectImage);
      clear_bits(images_.selectImage, 0x80);
      out(5, images_.selectImage);
      return;
    case ReadModeVariant::F:
      set_bits(images_.supplyImage, readStrobe);
      write_image(4);
      set_bits(images_.supplyImage, programStrobe);
      write_image(4);
      set_vpp_level(vpp5V);
      return;
    case ReadModeVariant::G:
      set_bits(images_.supplyImage, readStrobe27301 | programStrobe);
      write_image(4);
      set_vpp_level(vpp5V);
      return;
  }
}

uint8_t AdapterDriver::chip_read_byte() {
  const ReadByteVariant variant = routines_of(state_.family).readByte;
  uint8_t strobe = readStrobe;
  switch (variant) {
    case ReadByteVariant::A:
    case ReadByteVariant::B: break;
    case ReadByteVariant::C: strobe = readStrobe27301; break;
  }
  write_image(5);
  clear_bits(images_.supplyImage, strobe);
  write_image(4);
  const uint8_t value = read_data_bus();
  set_bits(images_.supplyImage, strobe);
  write_image(4);
  out(5, noSocketSelected);
  switch (variant) {
    case ReadByteVariant::A: break;
    case ReadByteVariant::B:
    case ReadByteVariant::C: delay_settle(); break;
  }
  return value;
}

uint8_t AdapterDriver::chip_read_socket(uint8_t pattern) {
  out(3, modeDataBusInput);
  write_image(1);
  write_image(2);
  images_.selectImage = pattern;

  // The strobed read shared by most variants: the socket alone selected, the read strobe low for
  // the sample (held low for the EEPROMs' 20 periods first), then no socket selected.
  auto strobed_read = [this](uint8_t strobe, bool eepromWait, bool finalSettle) {
    write_image(5);
    clear_bits(images_.supplyImage, strobe);
    write_image(4);
    if (eepromWait) wait_timebase(20);
    const uint8_t sample = read_data_bus();
    set_bits(images_.supplyImage, strobe);
    write_image(4);
    out(5, noSocketSelected);
    if (finalSettle) delay_settle();
    return sample;
  };

  uint8_t value = 0;
  switch (routines_of(state_.family).verifyRead) {
    case VerifyReadVariant::A:
      // base+5 keeps the 00h that this family's program pulse left.
      clear_bits(images_.supplyImage, readStrobe);
      write_image(4);
      value = read_data_bus();
      set_bits(images_.supplyImage, readStrobe);
      write_image(4);
      break;
    case VerifyReadVariant::B:
      // Pin 22 still carries the Vpp supply; switched off it enables the outputs.
      set_vpp_level(vppOff);
      delay_settle();
      write_image(5);
      value = read_data_bus();
      out(5, noSocketSelected);
      delay_settle();
      break;
    case VerifyReadVariant::C: value = strobed_read(readStrobe, false, true); break;
    case VerifyReadVariant::D: value = strobed_read(readStrobe, true, true); break;
    case VerifyReadVariant::E:
      set_vcc_level(vcc5V);
      value = strobed_read(readStrobe, false, false);
      break;
    case VerifyReadVariant::F:
      // The 27513 is sampled on the data bus like every other family.
      set_bits(images_.selectImage, 0x20);
      out(5, images_.selectImage);
      delay_settle();
      value = in(0);
      out(2, 0xff);
      clear_bits(images_.selectImage, 0x20);
      out(5, images_.selectImage);
      break;
    case VerifyReadVariant::G: value = strobed_read(readStrobe27301, false, true); break;
  }

  out(3, modeAllOutput);
  write_image(1);
  write_image(2);
  return value;
}
