// SPDX-License-Identifier: GPL-3.0-or-later
// Program mode and program pulses. One byte goes into all sockets of the gang at once: the value
// is on the data bus, and every socket whose bit is 0 in gangMask gets the pulse.
#include "adapter/adapter_driver.h"
#include "adapter/family_table.h"
#include "adapter/image_bits.h"

namespace {
constexpr uint8_t readStrobe = 0x02;     // base+4 bit 1
constexpr uint8_t programStrobe = 0x04;  // base+4 bit 2 (pin 31)
constexpr uint8_t strobeLine = 0x40;     // base+2 bit 6: program or write strobe
constexpr uint8_t vppToPin22 = 0x01;     // base+6 bit 0
constexpr uint8_t vppToPin23 = 0x02;     // base+6 bit 1
constexpr uint8_t vppToPin1 = 0x04;      // base+6 bit 2

constexpr uint8_t vppOff = 7;
constexpr uint8_t vpp5V = 0;
constexpr uint16_t algorithmInteractive = 4;

// Vcc while programming by the selection's Vcc index: 5.0 V, 6.0 V, and 6.25 V for any other.
uint8_t programming_vcc_code(uint16_t vccIndex) { return vccIndex < 2 ? static_cast<uint8_t>(vccIndex) : 2; }

// Vpp by the selection's Vpp index: 25.0, 21.0, 13.0, 12.75, 12.5 V, and 5.0 V for any other.
uint8_t vpp_code(uint16_t vppIndex) {
  constexpr uint8_t codes[5] = {5, 4, 3, 2, 1};
  return vppIndex < 5 ? codes[vppIndex] : 0;
}
}  // namespace

void AdapterDriver::select_vpp_for_device() { set_vpp_level(vpp_code(state_.vppIndex)); }

void AdapterDriver::chip_enter_program_mode() {
  set_vcc_level(programming_vcc_code(state_.vccIndex));
  switch (routines_of(state_.family).programMode) {
    case ProgramModeVariant::A:
      // A high select line is this family's program level; chip_power_on left them all high.
      out(5, 0x00);
      set_bits(images_.supplyImage, readStrobe);
      write_image(4);
      clear_bits(images_.routingImage, vppToPin23);
      write_image(6);
      set_vpp_level(vpp5V);
      select_vpp_for_device();
      return;
    case ProgramModeVariant::B:
      // Vpp is raised by each pulse on pin 22, the read strobe of read mode.
      set_vpp_level(vpp5V);
      clear_bits(images_.routingImage, vppToPin22);
      write_image(6);
      clear_bits(images_.supplyImage, readStrobe);
      write_image(4);
      return;
    case ProgramModeVariant::C:
      set_bits(images_.supplyImage, readStrobe);
      write_image(4);
      clear_bits(images_.addressHighImage, strobeLine);
      write_image(2);
      clear_bits(images_.routingImage, vppToPin1);
      write_image(6);
      set_vpp_level(vpp5V);
      select_vpp_for_device();
      return;
    case ProgramModeVariant::E:
      clear_bits(images_.addressHighImage, strobeLine);
      write_image(2);
      [[fallthrough]];
    case ProgramModeVariant::D:
      set_bits(images_.supplyImage, readStrobe);
      write_image(4);
      clear_bits(images_.routingImage, vppToPin1);
      write_image(6);
      set_vpp_level(vpp5V);
      if (state_.algorithm == algorithmInteractive) select_vpp_for_device();
      return;
    case ProgramModeVariant::F:
      set_bits(images_.supplyImage, programStrobe);
      write_image(4);
      set_vpp_level(vpp5V);
      select_vpp_for_device();
      return;
    case ProgramModeVariant::G:
      // The 2816A's Vpp pin is held at 5 V; each pulse drops it.
      clear_bits(images_.routingImage, vppToPin23);
      write_image(6);
      set_vpp_level(vpp5V);
      return;
    case ProgramModeVariant::H:
      clear_bits(images_.addressHighImage, strobeLine);
      write_image(2);
      clear_bits(images_.routingImage, vppToPin1);
      write_image(6);
      set_vpp_level(vpp5V);
      return;
  }
}

void AdapterDriver::chip_program_pulse(uint8_t value) {
  out(0, value);
  const uint8_t gangMask = state_.gangMask;
  switch (routines_of(state_.family).programPulse) {
    case ProgramPulseVariant::A:
      out(5, static_cast<uint8_t>(gangMask ^ 0xff));
      wait_program_pulse();
      out(5, 0x00);
      delay_settle();
      return;
    case ProgramPulseVariant::B:
      // Vpp stays up after the pulse; the verify read switches it off.
      select_vpp_for_device();
      out(5, gangMask);
      wait_program_pulse();
      out(5, 0xff);
      return;
    case ProgramPulseVariant::C:
      out(5, gangMask);
      delay_settle();
      set_bits(images_.addressHighImage, strobeLine);
      write_image(2);
      wait_program_pulse();
      clear_bits(images_.addressHighImage, strobeLine);
      write_image(2);
      return;
    case ProgramPulseVariant::D:
      if (state_.algorithm == algorithmInteractive) {
        out(5, gangMask);
        wait_program_pulse();
        out(5, 0xff);
        return;
      }
      select_vpp_for_device();
      out(5, gangMask);
      wait_program_pulse();
      out(5, 0xff);
      set_vpp_level(vpp5V);
      return;
    case ProgramPulseVariant::E:
      clear_bits(images_.selectImage, 0x20);
      out(5, images_.selectImage);
      delay_settle();
      out(2, gangMask);
      wait_program_pulse();
      out(2, 0xff);
      delay_settle();
      set_bits(images_.selectImage, 0x20);
      out(5, images_.selectImage);
      return;
    case ProgramPulseVariant::F:
      out(5, gangMask);
      delay_settle();
      clear_bits(images_.supplyImage, programStrobe);
      write_image(4);
      wait_program_pulse();
      set_bits(images_.supplyImage, programStrobe);
      write_image(4);
      return;
    case ProgramPulseVariant::G:
      out(5, gangMask);
      set_vpp_level(vppOff);
      wait_program_pulse();
      set_vpp_level(vpp5V);
      return;
  }
}
