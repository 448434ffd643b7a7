// SPDX-License-Identifier: GPL-3.0-or-later
#include "buffer/intel_hex.h"

#include <algorithm>

namespace {
// Turns Intel HEX lines into image bytes and back. When reading, read_record_lines hands each line
// that is not blank to a callback; parse_record checks its form and checksum before a field is
// acted on, and the callback then stores data, moves the base address or ends the file. The base
// and the wrapping rule outlive a single record, so the order of the records matters. When
// writing, intel_hex_text cuts the range into records and append_record spells each one with its
// checksum.
enum RecordType : uint8_t {
  data = 0x00,
  endOfFile = 0x01,
  extendedSegment = 0x02,
  startSegment = 0x03,
  extendedLinear = 0x04,
  startLinear = 0x05,
};

// The record of one line, checked for its form and checksum. Sets result.error and returns false
// when it is not good.
struct Record {
  // One Record serves every line of a file, so bytes past the current record may be left over from
  // an earlier one; count tells how far to read.
  uint8_t bytes[maxRecordBytes] = {};
  uint8_t count = 0;
  uint16_t offset = 0;
  uint8_t type = 0;
  const uint8_t* payload() const { return bytes + 4; }
};

bool parse_record(std::string_view line, Record& r, bool first, ImageReadResult& result) {
  auto fail = [&result](ImageError e) {
    result.error = e;
    return false;
  };
  if (line.empty() || line[0] != ':') return fail(first ? ImageError::notThisFormat : ImageError::badRecord);
  size_t digits = 0;
  if (!decode_hex(line.substr(1), r.bytes, digits)) return fail(ImageError::badRecord);
  // Count, address and type come first; without them the record cannot even say its length.
  if (digits < 8) return fail(ImageError::shortRecord);
  r.count = r.bytes[0];
  r.offset = uint16_t(r.bytes[1] << 8 | r.bytes[2]);
  r.type = r.bytes[3];
  // Five bytes surround the data: count, two address bytes, type and checksum. A count of 16 thus
  // needs 2 * 21 = 42 digits. The need is even, so an odd number of digits fails one of the two
  // tests below.
  const size_t need = 2 * (size_t(r.count) + 5);
  if (digits < need) return fail(ImageError::shortRecord);
  if (digits > need) return fail(ImageError::badRecord);
  uint8_t sum = 0;
  // The checksum byte is summed too: for ":00000001FF" the bytes 01h and FFh add up to 100h, which
  // leaves 0.
  for (size_t i = 0; i < size_t(r.count) + 5; ++i) sum = uint8_t(sum + r.bytes[i]);
  if (sum != 0) return fail(ImageError::badChecksum);
  static constexpr int payloadBytes[] = {-1, 0, 2, 4, 2, 4};  // -1: any count
  // This must come before the lookup below, as payloadBytes has entries for types 0 to 5 only.
  if (r.type > startLinear) return fail(ImageError::badRecord);
  if (payloadBytes[r.type] >= 0 && r.count != payloadBytes[r.type]) return fail(ImageError::badRecord);
  return true;
}
}  // namespace

ImageReadResult read_intel_hex(ImageLines& lines, std::span<uint8_t> image, uint32_t start) {
  uint64_t base = 0;     // from the last 02 or 04 record
  bool segment = false;  // 02: offsets wrap within the segment
  Record r;
  return read_record_lines(lines, image, start, true,
                           [&](std::string_view line, bool first, ImageStage& stage, ImageReadResult& result) {
                             if (!parse_record(line, r, first, result)) return RecordStep::failed;
                             switch (r.type) {
                               case data:
                                 for (uint32_t i = 0; i < r.count; ++i) {
                                   // With a record offset of FFFFh, the second byte goes to 0000h
                                   // of the same segment after a type 02 record, but to 10000h
                                   // above the base otherwise.
                                   const uint32_t offset = segment ? (r.offset + i) & 0xffff : r.offset + i;
                                   if (!stage.store(base + offset, r.payload()[i], result)) return RecordStep::failed;
                                 }
                                 return RecordStep::more;
                               case endOfFile:
                                 return RecordStep::ended;
                               case extendedSegment:
                                 // A value of 1000h gives the base 10000h.
                                 base = uint64_t(r.payload()[0] << 8 | r.payload()[1]) << 4;
                                 segment = true;
                                 return RecordStep::more;
                               case extendedLinear:
                                 base = uint64_t(r.payload()[0] << 8 | r.payload()[1]) << 16;
                                 segment = false;
                                 return RecordStep::more;
                               default:  // the start addresses
                                 return RecordStep::more;
                             }
                           });
}

namespace {
void append_record(std::string& text, uint8_t type, uint16_t offset, std::span<const uint8_t> payload) {
  uint8_t sum = 0;
  auto put = [&](uint8_t b) {
    append_hex_byte(text, b);
    sum = uint8_t(sum + b);
  };
  text += ':';
  put(uint8_t(payload.size()));
  put(uint8_t(offset >> 8));
  put(uint8_t(offset));
  put(type);
  for (const uint8_t b : payload) put(b);
  // The two's complement brings the total to 0: bytes adding up to 07h get F9h.
  put(uint8_t(-sum));
  text += '\n';
}
}  // namespace

std::string intel_hex_text(std::span<const uint8_t> image, uint32_t first, uint32_t last) {
  constexpr uint32_t recordBytes = 16;
  std::string text;
  uint32_t window = 0;  // the upper 16 bits in force; 0 until a record says otherwise
  // The 64-bit counter can step past a last of FFFFFFFFh, where a 32-bit one would wrap to 0 and
  // go on.
  for (uint64_t a = first; a <= last && a < image.size();) {
    const uint32_t address = uint32_t(a);
    if (address >> 16 != window) {
      window = address >> 16;
      const uint8_t upper[2] = {uint8_t(window >> 8), uint8_t(window)};
      append_record(text, extendedLinear, 0, upper);
    }
    // The record stops at the range's end, the image's end and its 64 KiB window's end.
    const uint64_t stop = std::min({uint64_t(last) + 1, uint64_t(image.size()), (uint64_t(window) + 1) << 16});
    // For FFF8h..10007h this gives 8 bytes, then the next round writes a type 04 record and the
    // other 8.
    const uint32_t n = uint32_t(std::min<uint64_t>(recordBytes, stop - address));
    append_record(text, data, uint16_t(address), image.subspan(address, n));
    a += n;
  }
  append_record(text, endOfFile, 0, {});
  return text;
}
