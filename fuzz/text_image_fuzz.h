// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// What the Intel HEX and S-record targets do with an input: read it as a file of their format into
// a 64 KiB or 128 KiB image at some starting address, and hold the reader to its promises.
//
// Input: byte 0 bit 0 picks the image size (128 KiB when set); bytes 1-3 the starting address
// (modulo the size, as the prompt refuses anything beyond it); the rest is the file.
//
// - A refused file leaves every byte of the image as it was.
// - A good file changes nothing outside the lowest..highest addresses it reports.
// - That range written out again and read back at 0 gives the same image (read-write-read).
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <span>
#include <string>
#include <vector>

#include "buffer/image_lines.h"
#include "buffer/image_text.h"

template <typename Read, typename Write>
int fuzz_text_image(const uint8_t* data, size_t size, Read read, Write write) {
  if (size < 4) return 0;
  const uint32_t bytes = data[0] & 1 ? 0x20000 : 0x10000;
  const uint32_t start = (uint32_t(data[1]) << 16 | uint32_t(data[2]) << 8 | data[3]) % bytes;
  static const std::vector<uint8_t> pattern = [] {
    std::vector<uint8_t> b(0x20000);
    for (uint32_t a = 0; a < b.size(); ++a) b[a] = uint8_t(a * 13 + 5);
    return b;
  }();
  const std::span<const uint8_t> before(pattern.data(), bytes);
  auto same = [](std::span<const uint8_t> a, std::span<const uint8_t> b) {
    return a.size() == b.size() && std::memcmp(a.data(), b.data(), a.size()) == 0;
  };

  std::vector<uint8_t> image(before.begin(), before.end());
  ImageLines lines(std::span(data + 4, size - 4));
  const ImageReadResult r = read(lines, image, start);
  if (!r.ok() || !r.filled) {
    if (!same(image, before)) std::abort();
    return 0;
  }
  if (r.lowest > r.highest || r.highest >= bytes) std::abort();
  const std::span<const uint8_t> after(image);
  if (!same(after.first(r.lowest), before.first(r.lowest))) std::abort();
  if (!same(after.subspan(r.highest + 1), before.subspan(r.highest + 1))) std::abort();

  const std::string text = write(std::span<const uint8_t>(image), r.lowest, r.highest);
  std::vector<uint8_t> again(before.begin(), before.end());
  ImageLines written(std::span(reinterpret_cast<const uint8_t*>(text.data()), text.size()));
  const ImageReadResult back = read(written, again, 0);
  if (!back.ok() || !back.filled || back.lowest != r.lowest || back.highest != r.highest) std::abort();
  if (again != image) std::abort();
  return 0;
}
