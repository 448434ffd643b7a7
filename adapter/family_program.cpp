// SPDX-License-Identifier: GPL-3.0-or-later
// Program mode and program pulses. One byte goes into all sockets of the gang at once: the value
// is on the data bus, and every socket whose bit is 0 in gangMask gets the pulse.
#include "adapter/adapter_driver.h"
#include "adapter/card_registers.h"
#include "adapter/family_table.h"
#include "adapter/image_bits.h"

namespace {
constexpr uint8_t strobeLine = address14Line;  // base+2 bit 6 is the program or write strobe here

// The Vcc level code while programming: 5.0 V, 6.0 V, and 6.25 V for any other.
uint8_t programming_vcc_code(Vcc vcc) {
  const uint16_t i = index_of(vcc);
  return i < index_of(Vcc::v6_25) ? static_cast<uint8_t>(i) : 2;
}

// The Vpp level code: 25.0, 21.0, 13.0, 12.75, 12.5 V, and 5.0 V (code 0) for any other.
uint8_t vpp_code(Vpp vpp) {
  constexpr uint8_t codes[5] = {5, 4, 3, 2, 1};
  const uint16_t i = index_of(vpp);
  return i < index_of(Vpp::v5_0) ? codes[i] : vpp5V;
}
}  // namespace

void AdapterDriver::select_vpp_for_device() { set_vpp_level(vpp_code(state_.device.vpp)); }

void AdapterDriver::chip_enter_program_mode() {
  set_vcc_level(programming_vcc_code(state_.device.vcc));
  switch (routines_of(state_.device.family).programMode) {
    case ProgramModeVariant::A:
      // A high select line is this family's program level; chip_power_on left them all high.
      out(reg::select, 0x00);
      set_bits(images_.supplyImage, readStrobe);
      write_image(reg::supply);
      clear_bits(images_.routingImage, vppToPin23);
      write_image(reg::routing);
      set_vpp_level(vpp5V);
      select_vpp_for_device();
      return;
    case ProgramModeVariant::B:
      // Vpp is raised by each pulse on pin 22, the read strobe of read mode.
      set_vpp_level(vpp5V);
      clear_bits(images_.routingImage, vppToPin22);
      write_image(reg::routing);
      clear_bits(images_.supplyImage, readStrobe);
      write_image(reg::supply);
      return;
    case ProgramModeVariant::C:
      set_bits(images_.supplyImage, readStrobe);
      write_image(reg::supply);
      clear_bits(images_.addressHighImage, strobeLine);
      write_image(reg::addressHigh);
      clear_bits(images_.routingImage, vppToPin1);
      write_image(reg::routing);
      set_vpp_level(vpp5V);
      select_vpp_for_device();
      return;
    case ProgramModeVariant::E:
      clear_bits(images_.addressHighImage, strobeLine);
      write_image(reg::addressHigh);
      [[fallthrough]];
    case ProgramModeVariant::D:
      set_bits(images_.supplyImage, readStrobe);
      write_image(reg::supply);
      clear_bits(images_.routingImage, vppToPin1);
      write_image(reg::routing);
      set_vpp_level(vpp5V);
      if (state_.device.algorithm == Algorithm::interactive) select_vpp_for_device();
      return;
    case ProgramModeVariant::F:
      set_bits(images_.supplyImage, programStrobe);
      write_image(reg::supply);
      set_vpp_level(vpp5V);
      select_vpp_for_device();
      return;
    case ProgramModeVariant::G:
      // The 2816A's Vpp pin is held at 5 V; each pulse drops it.
      clear_bits(images_.routingImage, vppToPin23);
      write_image(reg::routing);
      set_vpp_level(vpp5V);
      return;
    case ProgramModeVariant::H:
      clear_bits(images_.addressHighImage, strobeLine);
      write_image(reg::addressHigh);
      clear_bits(images_.routingImage, vppToPin1);
      write_image(reg::routing);
      set_vpp_level(vpp5V);
      return;
  }
}

void AdapterDriver::chip_program_pulse(uint8_t value) {
  out(reg::data, value);
  const uint8_t gangMask = state_.gangMask;
  const ProgramPulseVariant variant = routines_of(state_.device.family).programPulse;
  // The parts want the data 2 us before the strobe's leading edge (tDS) and 2 us after its
  // trailing edge (tDH). Where the strobe follows the data write at once, or the verify read's
  // mode word (which floats the data bus) follows the strobe's end at once, one port access
  // alone is 1 us: a settle hold there gives the rest.
  const bool strobeFollowsData = variant == ProgramPulseVariant::A ||
                                 (variant == ProgramPulseVariant::D && state_.device.algorithm == Algorithm::interactive);
  if (strobeFollowsData) delay_settle();
  switch (variant) {
    case ProgramPulseVariant::A:
      out(reg::select, static_cast<uint8_t>(gangMask ^ 0xff));
      wait_program_pulse();
      out(reg::select, 0x00);
      delay_settle();
      return;
    case ProgramPulseVariant::B:
      // Vpp stays up after the pulse; the verify read switches it off.
      select_vpp_for_device();
      out(reg::select, gangMask);
      wait_program_pulse();
      out(reg::select, 0xff);
      delay_settle();
      return;
    case ProgramPulseVariant::C:
      out(reg::select, gangMask);
      delay_settle();
      set_bits(images_.addressHighImage, strobeLine);
      write_image(reg::addressHigh);
      wait_program_pulse();
      clear_bits(images_.addressHighImage, strobeLine);
      write_image(reg::addressHigh);
      return;
    case ProgramPulseVariant::D:
      if (state_.device.algorithm == Algorithm::interactive) {
        out(reg::select, gangMask);
        wait_program_pulse();
        out(reg::select, 0xff);
        delay_settle();
        return;
      }
      select_vpp_for_device();
      out(reg::select, gangMask);
      wait_program_pulse();
      out(reg::select, 0xff);
      set_vpp_level(vpp5V);
      return;
    case ProgramPulseVariant::E:
      clear_bits(images_.selectImage, 0x20);
      out(reg::select, images_.selectImage);
      delay_settle();
      out(reg::addressHigh, gangMask);
      wait_program_pulse();
      out(reg::addressHigh, 0xff);
      delay_settle();
      set_bits(images_.selectImage, 0x20);
      out(reg::select, images_.selectImage);
      return;
    case ProgramPulseVariant::F:
      out(reg::select, gangMask);
      delay_settle();
      clear_bits(images_.supplyImage, programStrobe);
      write_image(reg::supply);
      wait_program_pulse();
      set_bits(images_.supplyImage, programStrobe);
      write_image(reg::supply);
      return;
    case ProgramPulseVariant::G:
      out(reg::select, gangMask);
      set_vpp_level(vppOff);
      wait_program_pulse();
      set_vpp_level(vpp5V);
      return;
  }
}
