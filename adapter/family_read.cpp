// SPDX-License-Identifier: GPL-3.0-or-later
// Power-up, addressing and reading for the sixteen device families. The order of the steps is the
// pin protocol of the programmer: each image write is followed by its settle time, each supply
// change by the supply time, and the direct writes ("puts") follow each other without delay.
#include "adapter/adapter_driver.h"
#include "adapter/card_registers.h"
#include "adapter/family_table.h"
#include "adapter/image_bits.h"

namespace {
// 24-pin parts take their supply on pin 26 of the 28-pin socket.
bool vcc_on_pin_26(Family family) { return family == Family::f2716 || family == Family::f2732 || family == Family::f2816A; }

uint8_t rotate_right(uint8_t value, int bits) {
  return static_cast<uint8_t>((value >> bits) | (value << (8 - bits)));
}
}  // namespace

void AdapterDriver::driver_set_device(const DriverSettings& settings) {
  state_.device = settings;
  state_.gangMask = gangMasks[settings.gang & 7];
}

void AdapterDriver::chip_select_socket(uint16_t socket) { images_.selectImage = socketSelectPatterns[socket & 7]; }

void AdapterDriver::chip_power_on() {
  set_vpp_level(vpp5V);
  set_vpp_level(vppOff);
  set_vcc_level(vccOff);
  for (int i = 0; i < 50; ++i) wait_timebase(4);
  adapter_reset();
  set_bits(images_.supplyImage, readStrobe);
  write_image(reg::supply);
  out(reg::select, noSocketSelected);
  assign_bits(images_.routingImage, vccToPin26, vcc_on_pin_26(state_.device.family));
  write_image(reg::routing);
  set_vcc_level(vcc5V);
  for (int i = 0; i < 50; ++i) wait_timebase(4);
}

void AdapterDriver::chip_set_address(uint16_t low, uint16_t high) {
  images_.addressLowImage = static_cast<uint8_t>(low & 0xff);
  write_image(reg::addressLow);
  const auto addressHigh = static_cast<uint8_t>(low >> 8);
  const auto addressHighInverted14 = static_cast<uint8_t>(addressHigh ^ address14Line);
  switch (routines_of(state_.device.family).setAddress) {
    case SetAddressVariant::A:
      images_.addressHighImage = addressHighInverted14;
      write_image(reg::addressHigh);
      return;
    case SetAddressVariant::B:
      images_.addressHighImage = addressHighInverted14;
      write_image(reg::addressHigh);
      if (state_.device.algorithm != Algorithm::interactive) {
        out(reg::select, 0x00);
        delay_settle();
        out(reg::select, noSocketSelected);
      }
      return;
    case SetAddressVariant::C:
      images_.addressHighImage = addressHigh;
      write_image(reg::addressHigh);
      out(reg::select, 0x00);
      delay_settle();
      out(reg::select, noSocketSelected);
      return;
    case SetAddressVariant::D:
      images_.addressHighImage = addressHigh;
      write_image(reg::addressHigh);
      return;
    case SetAddressVariant::E:
      images_.addressHighImage = addressHigh;
      set_address_page_27513();
      return;
    case SetAddressVariant::F:
      images_.addressHighImage = addressHighInverted14;
      write_image(reg::addressHigh);
      assign_bits(images_.supplyImage, readStrobe27301, high == 1);
      write_image(reg::supply);
      write_image(reg::select);
      return;
    case SetAddressVariant::G:
      images_.addressHighImage = addressHighInverted14;
      write_image(reg::addressHigh);
      assign_bits(images_.supplyImage, readStrobe, high == 1);
      write_image(reg::supply);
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
  if (readMode) out(reg::dataMode, modeAllOutput);
  out(reg::data, rotate_right(images_.addressHighImage, 6));
  images_.selectImage = static_cast<uint8_t>((images_.selectImage & 0xc0) | 0x28);
  out(reg::select, images_.selectImage);
  out(reg::addressHigh, 0x00);
  clear_bits(images_.selectImage, 0x20);
  out(reg::select, images_.selectImage);
  clear_bits(images_.selectImage, 0x40);
  out(reg::select, images_.selectImage);
  out(reg::addressHigh, 0xff);
  set_bits(images_.selectImage, 0x40);
  out(reg::select, images_.selectImage);
  if (readMode) {
    out(reg::dataMode, modeDataBusInput);
    write_image(reg::addressLow);
    write_image(reg::addressHigh);
  }
}

void AdapterDriver::chip_enter_read_mode() {
  out(reg::dataMode, modeDataBusInput);
  write_image(reg::addressLow);
  write_image(reg::addressHigh);
  switch (routines_of(state_.device.family).readMode) {
    case ReadModeVariant::A:
      clear_bits(images_.supplyImage, readStrobe);
      write_image(reg::supply);
      clear_bits(images_.routingImage, vppToPin23);
      write_image(reg::routing);
      set_vpp_level(vpp5V);
      return;
    case ReadModeVariant::B:
      clear_bits(images_.supplyImage, readStrobe);
      write_image(reg::supply);
      return;
    case ReadModeVariant::C:
      set_bits(images_.supplyImage, readStrobe);
      write_image(reg::supply);
      clear_bits(images_.addressHighImage, address14Line);
      write_image(reg::addressHigh);
      clear_bits(images_.routingImage, vppToPin1);
      write_image(reg::routing);
      set_vpp_level(vpp5V);
      return;
    case ReadModeVariant::D:
      clear_bits(images_.routingImage, vppToPin1);
      write_image(reg::routing);
      set_vpp_level(vpp5V);
      return;
    case ReadModeVariant::E:
      // Vpp off and bits 1 and 2 high, bit 0 low, put without the supply time.
      images_.supplyImage = static_cast<uint8_t>((images_.supplyImage & 0xfe) | 0x3e);
      out(reg::supply, images_.supplyImage);
      set_bits(images_.selectImage, 0x20);
      out(reg::select, images_.selectImage);
      set_bits(images_.selectImage, 0x40);
      out(reg::select, images_.selectImage);
      images_.selectImage = static_cast<uint8_t>((images_.selectImage & 0xfe) | 0x1e);
      out(reg::select, images_.selectImage);
      clear_bits(images_.selectImage, 0x80);
      out(reg::select, images_.selectImage);
      return;
    case ReadModeVariant::F:
      set_bits(images_.supplyImage, readStrobe);
      write_image(reg::supply);
      set_bits(images_.supplyImage, programStrobe);
      write_image(reg::supply);
      set_vpp_level(vpp5V);
      return;
    case ReadModeVariant::G:
      set_bits(images_.supplyImage, readStrobe27301 | programStrobe);
      write_image(reg::supply);
      set_vpp_level(vpp5V);
      return;
  }
}

uint8_t AdapterDriver::chip_read_byte() {
  const ReadByteVariant variant = routines_of(state_.device.family).readByte;
  uint8_t strobe = readStrobe;
  switch (variant) {
    case ReadByteVariant::A:
    case ReadByteVariant::B: break;
    case ReadByteVariant::C: strobe = readStrobe27301; break;
  }
  write_image(reg::select);
  clear_bits(images_.supplyImage, strobe);
  write_image(reg::supply);
  const uint8_t value = read_data_bus();
  set_bits(images_.supplyImage, strobe);
  write_image(reg::supply);
  out(reg::select, noSocketSelected);
  switch (variant) {
    case ReadByteVariant::A: break;
    case ReadByteVariant::B:
    case ReadByteVariant::C: delay_settle(); break;
  }
  return value;
}

uint8_t AdapterDriver::chip_read_socket(uint8_t pattern) {
  out(reg::dataMode, modeDataBusInput);
  write_image(reg::addressLow);
  write_image(reg::addressHigh);
  images_.selectImage = pattern;

  // The strobed read shared by most variants: the socket alone selected, the read strobe low for
  // the sample (held low for the EEPROMs' 20 periods first), then no socket selected.
  auto strobed_read = [this](uint8_t strobe, bool eepromWait, bool finalSettle) {
    write_image(reg::select);
    clear_bits(images_.supplyImage, strobe);
    write_image(reg::supply);
    if (eepromWait) wait_timebase(20);
    const uint8_t sample = read_data_bus();
    set_bits(images_.supplyImage, strobe);
    write_image(reg::supply);
    out(reg::select, noSocketSelected);
    if (finalSettle) delay_settle();
    return sample;
  };

  uint8_t value = 0;
  switch (routines_of(state_.device.family).verifyRead) {
    case VerifyReadVariant::A:
      // base+5 keeps the 00h that this family's program pulse left.
      clear_bits(images_.supplyImage, readStrobe);
      write_image(reg::supply);
      value = read_data_bus();
      set_bits(images_.supplyImage, readStrobe);
      write_image(reg::supply);
      break;
    case VerifyReadVariant::B:
      // Pin 22 still carries the Vpp supply; switched off it enables the outputs.
      set_vpp_level(vppOff);
      delay_settle();
      write_image(reg::select);
      value = read_data_bus();
      out(reg::select, noSocketSelected);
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
      out(reg::select, images_.selectImage);
      delay_settle();
      value = in(reg::data);
      out(reg::addressHigh, 0xff);
      clear_bits(images_.selectImage, 0x20);
      out(reg::select, images_.selectImage);
      break;
    case VerifyReadVariant::G: value = strobed_read(readStrobe27301, false, true); break;
  }

  out(reg::dataMode, modeAllOutput);
  write_image(reg::addressLow);
  write_image(reg::addressHigh);
  return value;
}
