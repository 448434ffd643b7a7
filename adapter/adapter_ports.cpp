// SPDX-License-Identifier: GPL-3.0-or-later
// The card's ports and the driver's copies of its output registers. An 8255's output latches can
// not be read back reliably, so the images are the truth: a routine changes an image and writes
// the whole byte (write_image), and a direct write of a port leaves its image alone, so that the
// next write_image puts the image value back.
#include <stdexcept>

#include "adapter/adapter_driver.h"
#include "adapter/card_registers.h"
#include "platform/abort.h"

namespace {
constexpr uint8_t supplyIdle = 0xfa;   // Vcc off (3), Vpp off (7), read strobe (bit 1) inactive
constexpr uint8_t routingIdle = 0x0f;  // no Vpp routing, Vcc routed to pin 26
}  // namespace

AdapterDriver::AdapterDriver(PortIo& io) : io_(io) {}

void AdapterDriver::out(int offset, uint8_t value) {
  check_abort();
  if (offset == 3) dataBusInput_ = (value & modeDataBusInputBit) != 0;
  io_.port_out(ports_.port[offset], value);
}

uint8_t AdapterDriver::in(int offset) {
  check_abort();
  return io_.port_in(ports_.port[offset]);
}

void AdapterDriver::adapter_set_ports(uint16_t base) {
  for (int i = 0; i < 9; ++i) ports_.port[i] = static_cast<uint16_t>(base + i);
}

void AdapterDriver::adapter_init() {
  out(reg::dataMode, modeAllOutput);
  out(reg::supplyMode, modeSupplyPpi);
  adapter_reset();
}

void AdapterDriver::adapter_reset() {
  out(reg::dataMode, modeAllOutput);
  images_.dataImage = 0x00;
  images_.addressLowImage = 0x00;
  images_.addressHighImage = 0x00;
  images_.supplyImage = supplyIdle;
  images_.routingImage = routingIdle;
  write_image(reg::data);
  write_image(reg::addressLow);
  write_image(reg::addressHigh);
  write_image(reg::supply);
  write_image(reg::routing);
}

bool AdapterDriver::adapter_over_current() {
  // Read at once: the sense lines are latched by the card, and the test runs between pulses.
  const uint8_t status = in(reg::routing);
  return (status & overCurrentSenseBits) != overCurrentSenseBits;
}

uint8_t& AdapterDriver::image(int registerOffset) {
  switch (registerOffset) {
    case 0: return images_.dataImage;
    case 1: return images_.addressLowImage;
    case 2: return images_.addressHighImage;
    case 4: return images_.supplyImage;
    case 5: return images_.selectImage;
    case 6: return images_.routingImage;
    default: throw std::invalid_argument("write_image: no register image for this port");
  }
}

void AdapterDriver::write_image(int registerOffset) {
  out(registerOffset, image(registerOffset));
  delay_settle();
}

uint8_t AdapterDriver::read_data_bus() {
  delay_settle();
  return in(reg::data);
}

uint8_t AdapterDriver::read_status() {
  delay_settle();
  return in(reg::routing);
}

void AdapterDriver::set_vcc_level(uint8_t code) {
  images_.supplyImage = static_cast<uint8_t>((images_.supplyImage & 0x3f) | ((code & 0x03) << 6));
  write_image(reg::supply);
  delay_supply();
}

void AdapterDriver::set_vpp_level(uint8_t code) {
  images_.supplyImage = static_cast<uint8_t>((images_.supplyImage & 0xc7) | ((code & 0x07) << 3));
  write_image(reg::supply);
  delay_supply();
}

void AdapterDriver::delay_settle() {
  if (holds_.settle_ns) io_.hold_ns(holds_.settle_ns);
}

void AdapterDriver::delay_supply() {
  if (holds_.supply_ns) io_.hold_ns(holds_.supply_ns);
}
