// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// Passes straight on the driver, without screen or buffer, for the tests and benchmarks that put
// an image into the simulated chips and read it back: the programming pass is the product's own
// (operations/gang_programming.h), with the type taken from what the driver was set to; the
// supplies go off at the end of each pass, as after an operation.
#include <cstddef>
#include <cstdint>
#include <vector>

#include "adapter/adapter_driver.h"
#include "operations/gang_programming.h"

struct GangProgramResult {
  bool overCurrent = false;    // the pass ended on the over-current test
  bool socketsActive[8] = {};  // positions still read back at the end
  uint64_t pulses = 0;         // program pulses given
};

// image[a] at every chip address a, or only at the given addresses, in their order.
class ImageSource : public ProgramSource {
 public:
  ImageSource(const std::vector<uint8_t>& image, const std::vector<uint32_t>* addresses)
      : image_(image), addresses_(addresses) {}
  uint32_t count() const override { return uint32_t(addresses_ ? addresses_->size() : image_.size()); }
  uint32_t address(uint32_t i) const override { return addresses_ ? (*addresses_)[i] : i; }
  uint8_t value(uint32_t chipAddress) const override { return image_[chipAddress]; }

 private:
  const std::vector<uint8_t>& image_;
  const std::vector<uint32_t>* addresses_;
};

inline GangProgramResult gang_program_pass(AdapterDriver& d, const std::vector<uint8_t>& image,
                                           const std::vector<uint32_t>* addresses = nullptr) {
  GangProgramResult r;
  const ProgrammingMethod method{d.state().device.family, d.state().device.algorithm};
  const ProgramPassResult pass = program_gang_pass(d, method, ImageSource(image, addresses), r.socketsActive);
  r.overCurrent = pass.overCurrent();
  r.pulses = pass.pulses;
  d.adapter_reset();
  return r;
}

// Reads the given chip addresses of one socket (0-7).
inline std::vector<uint8_t> socket_read_at(AdapterDriver& d, uint16_t socket, const std::vector<uint32_t>& addresses) {
  std::vector<uint8_t> out(addresses.size());
  d.chip_select_socket(socket);
  d.chip_power_on();
  d.chip_enter_read_mode();
  for (std::size_t i = 0; i < addresses.size(); ++i) {
    d.chip_set_address(uint16_t(addresses[i] & 0xffff), uint16_t(addresses[i] >> 16));
    out[i] = d.chip_read_byte();
  }
  d.adapter_reset();
  return out;
}

// Reads chip addresses 0..size) of one socket.
inline std::vector<uint8_t> socket_read_pass(AdapterDriver& d, uint16_t socket, uint32_t size) {
  std::vector<uint32_t> addresses(size);
  for (uint32_t a = 0; a < size; ++a) addresses[a] = a;
  return socket_read_at(d, socket, addresses);
}
