// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// Test data for whole program runs: an "epp.dat" naming a type, and chip images to program.
#include <cstdint>
#include <string>
#include <vector>

// "epp.dat" of a type: maker, type, family, Vpp and algorithm as the catalogue lists them (the
// simulated chips are made for that algorithm), then the gang, Vcc and the buffer size.
inline std::string selection_file(const std::string& maker, const std::string& type, const std::string& family,
                                  const std::string& vpp, int sockets, const std::string& algorithm,
                                  const std::string& vcc, const std::string& buffer = "64K") {
  const std::string gang = sockets == 1 ? "1 socket" : std::to_string(sockets) + " sockets";
  return maker + "\r\n" + type + "\r\n" + family + "\r\n" + vpp + "\r\n" + gang + "\r\n" + algorithm + "\r\n" +
         vcc + "\r\n" + buffer + "\r\n\x1a";
}

// An image without FFh bytes, so that every address of a pass is programmed.
inline std::vector<uint8_t> test_image(uint32_t size) {
  std::vector<uint8_t> image(size);
  for (uint32_t a = 0; a < size; ++a) {
    const uint8_t v = uint8_t(0x5a ^ (a * 13) ^ (a >> 8));
    image[a] = v == 0xff ? 0x7f : v;
  }
  return image;
}
inline std::string test_image_bytes(uint32_t size) {
  const std::vector<uint8_t> image = test_image(size);
  return std::string(image.begin(), image.end());
}
