// Program mode and program pulses. One byte goes into all sockets of the gang at once: the value
// is on the data bus, and every socket whose bit is 0 in gangMask gets the pulse.
#include "adapter/adapter_driver.h"
#include "adapter/card_registers.h"
#include "adapter/family_table.h"
#include "adapter/image_bits.h"

namespace {
constexpr uint8_t strobeLine = address14Line;  // base+2 bit 6 is the program or write strobe here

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
      if (state_.algorithm == algorithmInteractive) select_vpp_for_device();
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
  switch (routines_of(state_.family).programPulse) {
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
      if (state_.algorithm == algorithmInteractive) {
        out(reg::select, gangMask);
        wait_program_pulse();
        out(reg::select, 0xff);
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
