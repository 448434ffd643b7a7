// SPDX-License-Identifier: GPL-3.0-or-later
#include "buffer/image_text.h"

#include "console/hex_text.h"
#include "buffer/image_lines.h"

#include <algorithm>
#include <array>
#include <cctype>
#include <string>

// Only the last extension counts, in either case: "A.S19" is motorola, while "a.hex.bak" and a
// name with no dot are binary.
ImageFormat image_format_for(std::string_view name) {
  struct Extension {
    const char* text;
    ImageFormat format;
  };
  static constexpr std::array<Extension, 9> extensions{{
      {".hex", ImageFormat::intelHex}, {".ihx", ImageFormat::intelHex}, {".ihex", ImageFormat::intelHex},
      {".mcs", ImageFormat::intelHex}, {".s19", ImageFormat::motorola}, {".s28", ImageFormat::motorola},
      {".s37", ImageFormat::motorola}, {".srec", ImageFormat::motorola}, {".mot", ImageFormat::motorola},
  }};
  const size_t dot = name.find_last_of('.');
  // A dot in a folder's name is no extension of the file.
  if (dot == std::string_view::npos || name.find('/', dot) != std::string_view::npos) return ImageFormat::binary;
  std::string extension(name.substr(dot));
  // The cast matters because tolower is undefined for negative values, which a plain char above
  // 7Fh can have.
  for (char& c : extension) c = char(std::tolower(static_cast<unsigned char>(c)));
  for (const Extension& e : extensions)
    if (extension == e.text) return e.format;
  return ImageFormat::binary;
}

// Starts from a copy of the image, so addresses that the file does not give keep their old bytes
// when commit() copies everything back.
ImageStage::ImageStage(std::span<const uint8_t> image, uint32_t start)
    : bytes_(image.begin(), image.end()), given_(image.size()), start_(start) {}

// Stores one byte in the staged copy only. The sum is formed in 64 bits so that a large file
// address cannot wrap back into the buffer: start 8000h plus 18000h is 20000h, just past a 128 KiB
// image. The same address given twice with the same value is accepted.
bool ImageStage::store(uint64_t fileAddress, uint8_t value, ImageReadResult& result) {
  const uint64_t address = start_ + fileAddress;
  if (address >= bytes_.size()) {
    result.error = ImageError::beyondBuffer;
    result.address = address;
    return false;
  }
  const uint32_t a = uint32_t(address);
  // Two sections linked over each other: which value the chip should get is not for the loader
  // to guess.
  if (given_[a] && bytes_[a] != value) {
    result.error = ImageError::twoValues;
    result.address = a;
    return false;
  }
  given_[a] = true;
  bytes_[a] = value;
  // Until the first byte is stored, lowest and highest hold no real address, so that byte sets
  // both.
  if (!result.filled || a < result.lowest) result.lowest = a;
  if (!result.filled || a > result.highest) result.highest = a;
  result.filled = true;
  return true;
}

void ImageStage::commit(std::span<uint8_t> image) const {
  std::copy_n(bytes_.begin(), std::min(bytes_.size(), image.size()), image.begin());
}

// Digits past the end of out are still counted, so the caller can tell that the text was too long.
// "1A3" gives 1Ah, 03h and digits = 3: an odd last digit lands in the low half. On false, out may
// already be partly written.
bool decode_hex(std::string_view text, std::span<uint8_t> out, size_t& digits) {
  digits = 0;
  for (size_t i = 0; i < text.size(); ++i) {
    if (!is_hex_digit(text[i])) return false;
    const uint8_t v = hex_digit_value(text[i]);
    const size_t at = i / 2;
    if (at < out.size()) out[at] = uint8_t(i % 2 ? (out[at] << 4) | v : v);
    ++digits;
  }
  return true;
}

// Every record goes into the stage, and image changes only once the whole file has passed. The
// callback must set result.error itself before it returns failed, as result is then returned as it
// stands.
ImageReadResult read_record_lines(ImageLines& lines, std::span<uint8_t> image, uint32_t start, bool endRequired,
                                  const std::function<RecordStep(std::string_view, bool, ImageStage&, ImageReadResult&)>& record) {
  ImageReadResult result;
  ImageStage stage(image, start);
  bool first = true;
  bool ended = false;
  bool dosEnd = false;
  // The range stored so far stays in the result, so filled may be true after a failure; callers
  // must test ok() first.
  auto fail = [&result](ImageError e) {
    result.error = e;
    return result;
  };
  for (;;) {
    std::string_view line;
    // After a Ctrl-Z this preset value stands, and the pass goes straight to the end checks
    // without reading on.
    ImageLines::Got got = ImageLines::Got::end;
    if (!dosEnd) {
      got = lines.next(line);
      result.line = lines.number();
    }
    // DOS editors and tools close a text file with Ctrl-Z, on a line of its own or right after the
    // last record; nothing after it belongs to the file.
    if (const size_t z = got == ImageLines::Got::line ? line.find('\x1a') : line.npos; z != line.npos) {
      dosEnd = true;
      line = line.substr(0, z);
      while (!line.empty() && (line.back() == '\r' || line.back() == ' ' || line.back() == '\t')) line.remove_suffix(1);
      if (line.empty()) got = ImageLines::Got::end;
    }
    switch (got) {
      case ImageLines::Got::line:
        break;
      case ImageLines::Got::end:
        if (!dosEnd) result.line = lines.number() + 1;
        // Still true if the file held no line but blank ones, so an empty file is refused too.
        if (first) return fail(ImageError::notThisFormat);
        if (endRequired && !ended) return fail(ImageError::noEndRecord);
        stage.commit(image);
        result.line = 0;
        return result;
      case ImageLines::Got::tooLong:
        return fail(first ? ImageError::notThisFormat : ImageError::tooLong);
      case ImageLines::Got::tooLarge:
        return fail(ImageError::fileTooLarge);
      case ImageLines::Got::readError:
        return fail(ImageError::readError);
    }
    // Skipped before the check for ended, so blank lines may follow the end record.
    if (line.empty()) continue;
    if (ended) return fail(ImageError::afterEnd);
    switch (record(line, first, stage, result)) {
      case RecordStep::more:
        break;
      case RecordStep::ended:
        ended = true;
        break;
      case RecordStep::failed:
        return result;
    }
    first = false;
  }
}

// High digit first and always two digits, so 05h adds "05".
void append_hex_byte(std::string& text, uint8_t value) {
  text += hex_nibble_char(uint8_t(value >> 4));
  text += hex_nibble_char(uint8_t(value & 0xf));
}
