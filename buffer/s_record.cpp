// SPDX-License-Identifier: GPL-3.0-or-later
#include "buffer/s_record.h"

#include <algorithm>

namespace {
// The address bytes of each type S0..S9; 0 for S4, which no format defines.
constexpr size_t addressBytes[10] = {2, 2, 3, 4, 0, 2, 3, 4, 3, 2};

// One parsed line without its "S" and type digit: bytes keeps count, address, data and checksum in
// the order of the line.
struct Record {
  uint8_t bytes[maxRecordBytes] = {};
  int type = 0;
  uint32_t address = 0;
  size_t dataCount = 0;
  // Skips the count byte and the address: for S2 the data begins at bytes + 4. Only meaningful
  // once type is set.
  const uint8_t* data() const { return bytes + 1 + addressBytes[type]; }
};

bool parse_record(std::string_view line, Record& r, bool first, ImageReadResult& result) {
  auto fail = [&result](ImageError e) {
    result.error = e;
    return false;
  };
  // Reads the first character without a length test, so the line must not be empty.
  if (line[0] != 'S') return fail(first ? ImageError::notThisFormat : ImageError::badRecord);
  if (line.size() < 2 || line[1] < '0' || line[1] > '9' || line[1] == '4') return fail(ImageError::badRecord);
  r.type = line[1] - '0';
  size_t digits = 0;
  if (!decode_hex(line.substr(2), r.bytes, digits)) return fail(ImageError::badRecord);
  if (digits < 2) return fail(ImageError::shortRecord);
  const size_t count = r.bytes[0];
  // The count covers all that follows it, so the count byte itself is the extra one: an S1 record
  // with 16 data bytes has count 19 and 40 digits.
  const size_t need = 2 * (count + 1);
  if (digits < need) return fail(ImageError::shortRecord);
  if (digits > need) return fail(ImageError::badRecord);
  const size_t width = addressBytes[r.type];
  // There must be room for the address and the checksum; this also keeps the unsigned subtraction
  // for dataCount from wrapping.
  if (count < width + 1) return fail(ImageError::badRecord);
  uint8_t sum = 0;
  // In "S9030000FC" the bytes 03h and FCh add up to FFh.
  for (size_t i = 0; i <= count; ++i) sum = uint8_t(sum + r.bytes[i]);
  if (sum != 0xff) return fail(ImageError::badChecksum);
  r.address = 0;
  // The high byte comes first: 01h 02h 03h becomes 010203h.
  for (size_t i = 0; i < width; ++i) r.address = r.address << 8 | r.bytes[1 + i];
  r.dataCount = count - width - 1;
  // Counts and ends carry nothing but their address field.
  if (r.type >= 5 && r.dataCount != 0) return fail(ImageError::badRecord);
  return true;
}
}  // namespace

ImageReadResult read_s_records(ImageLines& lines, std::span<uint8_t> image, uint32_t start) {
  // Lives outside the callback so that it counts over the whole file.
  uint32_t dataRecords = 0;
  Record r;
  return read_record_lines(lines, image, start, false,
                           [&](std::string_view line, bool first, ImageStage& stage, ImageReadResult& result) {
                             if (!parse_record(line, r, first, result)) return RecordStep::failed;
                             switch (r.type) {
                               case 1:
                               case 2:
                               case 3:
                                 // Counted before the bytes are stored, so a data record with no
                                 // bytes counts as well.
                                 ++dataRecords;
                                 for (size_t i = 0; i < r.dataCount; ++i)
                                   if (!stage.store(uint64_t(r.address) + i, r.data()[i], result))
                                     return RecordStep::failed;
                                 return RecordStep::more;
                               case 5:
                               case 6:
                                 // The count is compared with the data records so far, so such a
                                 // record may also stand between data records.
                                 if (r.address == dataRecords) return RecordStep::more;
                                 result.error = ImageError::badCount;
                                 return RecordStep::failed;
                               case 7:
                               case 8:
                               case 9:
                                 return RecordStep::ended;
                               default:  // the header
                                 return RecordStep::more;
                             }
                           });
}

namespace {
void append_record(std::string& text, int type, uint32_t address, std::span<const uint8_t> data) {
  const size_t width = addressBytes[type];
  uint8_t sum = 0;
  auto put = [&](uint8_t b) {
    append_hex_byte(text, b);
    sum = uint8_t(sum + b);
  };
  text += 'S';
  text += char('0' + type);
  put(uint8_t(width + data.size() + 1));
  // Sends the address high byte first; testing i before the decrement ends the loop at 0 although
  // size_t has no negative values.
  for (size_t i = width; i-- > 0;) put(uint8_t(address >> (8 * i)));
  for (const uint8_t b : data) put(b);
  put(uint8_t(~sum));
  text += '\n';
}
}  // namespace

std::string s_record_text(std::span<const uint8_t> image, uint32_t first, uint32_t last) {
  constexpr uint32_t recordBytes = 16;
  // The last address decides for the whole text: with last at 1FFFFh even the bytes below 10000h
  // go into S2 records.
  const int dataType = last > 0xffff ? 2 : 1;
  std::string text;
  append_record(text, 0, 0, {});
  uint32_t records = 0;
  // Widened before adding 1, so a last of FFFFFFFFh does not wrap to 0.
  const uint64_t stop = std::min(uint64_t(last) + 1, uint64_t(image.size()));
  for (uint64_t a = first; a < stop; a += recordBytes) {
    const uint32_t n = uint32_t(std::min<uint64_t>(recordBytes, stop - a));
    append_record(text, dataType, uint32_t(a), image.subspan(size_t(a), n));
    ++records;
  }
  append_record(text, records > 0xffff ? 6 : 5, records, {});
  // The end type pairs with the data type: S1 with S9, S2 with S8.
  append_record(text, dataType == 1 ? 9 : 8, 0, {});
  return text;
}
