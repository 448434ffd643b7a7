// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// What the two text image formats share: Intel HEX and Motorola S-records carry their own
// addresses and checksums, line by line, where a plain binary image is only bytes.
//
// A reader checks the whole file before the image changes: it stores into a copy and puts the
// copy in place only when every record was good, so a bad line never leaves half a file behind.
#include <cstddef>
#include <cstdint>
#include <functional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

class ImageLines;

enum class ImageFormat { binary, intelHex, motorola };

// The format the name promises by its extension, whatever its case: .hex .ihx .ihex .mcs are Intel
// HEX, .s19 .s28 .s37 .srec .mot Motorola S-records; any other name is a plain binary image.
ImageFormat image_format_for(std::string_view name);

enum class ImageError {
  none,
  notThisFormat,  // the first record is not one of the format the name promises
  badRecord,      // a character, a length or a record type that the format does not have
  shortRecord,    // the line ends before the bytes its count announces
  badChecksum,
  badCount,       // a record count (S5/S6) that disagrees with the data records before it
  afterEnd,       // a record after the end record
  noEndRecord,    // the file ends without the end record its format requires
  beyondBuffer,   // a data byte whose buffer address is at or past the buffer's end
  twoValues,      // a buffer address given a second, different value (a repeat of the same is fine)
  tooLong,        // a line longer than any record of the format
  fileTooLarge,   // more bytes than any image of the buffer could take
  readError,
};

struct ImageReadResult {
  ImageError error = ImageError::none;
  uint32_t line = 0;      // the line of the error, counted from 1, blank lines included
  bool filled = false;    // at least one data byte was stored
  uint32_t lowest = 0;    // the lowest and highest buffer addresses stored, when filled
  uint32_t highest = 0;
  uint64_t address = 0;   // beyondBuffer: the first buffer address that does not fit; twoValues:
                          // the address given two values

  bool ok() const { return error == ImageError::none; }
};

// The copy a reader stores into: data byte at file address f goes to buffer address start + f.
class ImageStage {
 public:
  ImageStage(std::span<const uint8_t> image, uint32_t start);

  // False, with the address kept in result, for a byte that lands outside the image or one that
  // contradicts what an earlier record put at its address.
  bool store(uint64_t fileAddress, uint8_t value, ImageReadResult& result);
  // Puts every stored byte into image (the one given at construction, or one of its size).
  void commit(std::span<uint8_t> image) const;

 private:
  std::vector<uint8_t> bytes_;
  std::vector<bool> given_;  // the addresses a record has stored to
  uint32_t start_;
};

// What one record line did to the reading: the file goes on, the record ended it (only blank
// lines may follow), or the record was refused with result.error set.
enum class RecordStep { more, ended, failed };

// The loop both readers share: every line that is not blank goes through
// record(line, first, stage, result). The image changes only when the whole file was good. A
// file without one record (an empty one too) is not of the format; with endRequired, a file must
// close with its end record. A Ctrl-Z (1Ah) ends the file; the record before it on its line counts.
ImageReadResult read_record_lines(ImageLines& lines, std::span<uint8_t> image, uint32_t start, bool endRequired,
                                  const std::function<RecordStep(std::string_view, bool, ImageStage&, ImageReadResult&)>& record);

// Two upper-case hex digits of value at the end of text.
void append_hex_byte(std::string& text, uint8_t value);

// The most bytes one record line can hold: count, address, type, 255 data bytes and checksum.
inline constexpr size_t maxRecordBytes = 260;

// The bytes of a record's hex digits (either case), pair by pair, as far as out reaches. False
// when a character is not a hex digit; digits is how many there are (an odd number leaves the
// last one out of out).
bool decode_hex(std::string_view text, std::span<uint8_t> out, size_t& digits);
