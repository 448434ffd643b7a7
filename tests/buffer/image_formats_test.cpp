// SPDX-License-Identifier: GPL-3.0-or-later
// The Intel HEX and S-record readers and writers, and the bounded line source under them.
#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <utility>
#include <vector>

#include "buffer/image_lines.h"
#include "buffer/image_text.h"
#include "buffer/intel_hex.h"
#include "buffer/s_record.h"

namespace {

// Checks the text image code directly on strings in memory, without files or a screen: which
// format a file name stands for, how bytes are cut into lines and bounded, what the two readers
// store, and what the two writers print. The reader tests go through read_text, prefill the image
// with one value and compare the whole image afterwards, so a stray store shows as well as a
// missing one. The writer tests first compare exact text, then feed the writers' output back to
// the readers and expect the saved range and nothing else.
constexpr uint8_t before = 0x5a;  // what the image holds where the file names nothing

// A format other than intelHex goes to the S-record reader, so binary must not be passed here. The
// size of image is the limit for addresses, and start is added to those in the file. The span
// points into text, which outlives the ImageLines made from it.
ImageReadResult read_text(ImageFormat format, const std::string& text, std::vector<uint8_t>& image, uint32_t start) {
  ImageLines lines(std::span(reinterpret_cast<const uint8_t*>(text.data()), text.size()));
  return format == ImageFormat::intelHex ? read_intel_hex(lines, image, start) : read_s_records(lines, image, start);
}

// Test image bytes: a pattern in which no two neighbours are equal.
uint8_t pattern(uint32_t a) { return uint8_t(a * 7 + 3); }

TEST(ImageFormatFor, ExtensionsInAnyCaseElsePlainBinary) {
  // Only the last extension of the last path part counts: x.hex.bin is plain, and so is d.hex/img,
  // whose dot belongs to the folder. A name without a dot has no extension even if it reads "hex",
  // while in ".hex" the whole name is one.
  const std::pair<const char*, ImageFormat> cases[] = {
      {"a.hex", ImageFormat::intelHex},  {"A.HEX", ImageFormat::intelHex},   {"b.ihx", ImageFormat::intelHex},
      {"c.iHex", ImageFormat::intelHex}, {"d.mcs", ImageFormat::intelHex},   {"e.s19", ImageFormat::motorola},
      {"f.S28", ImageFormat::motorola},  {"g.s37", ImageFormat::motorola},   {"h.SREC", ImageFormat::motorola},
      {"i.mot", ImageFormat::motorola},  {"img.bin", ImageFormat::binary},   {"hex", ImageFormat::binary},
      {"x.hex.bin", ImageFormat::binary}, {"d.hex/img", ImageFormat::binary}, {"x.s1", ImageFormat::binary},
      {".hex", ImageFormat::intelHex},
  };
  for (const auto& [name, format] : cases) EXPECT_EQ(image_format_for(name), format) << name;
}

// ImageLines -------------------------------------------------------------------------------------

TEST(ImageLines, EndsOfLinesAndBlanks) {
  // Covers both line ends, blanks before CR LF, trailing blanks with a bare LF, and a last line
  // with no line end at all.
  const std::string text = "one\r\ntwo\n\n  \t\r\nthree  \r\nlast";
  ImageLines lines(std::span(reinterpret_cast<const uint8_t*>(text.data()), text.size()));
  // The text of a line is copied into a string here, so the list does not depend on how long a
  // view stays valid after the next call.
  std::vector<std::pair<uint32_t, std::string>> got;
  std::string_view line;
  while (lines.next(line) == ImageLines::Got::line) got.emplace_back(lines.number(), std::string(line));
  // Blank lines are handed out as empty lines rather than skipped, which keeps the numbers in
  // error messages equal to those an editor shows.
  const std::vector<std::pair<uint32_t, std::string>> want = {{1, "one"}, {2, "two"}, {3, ""}, {4, ""}, {5, "three"}, {6, "last"}};
  EXPECT_EQ(got, want);
  EXPECT_EQ(lines.next(line), ImageLines::Got::end);
}

// A source that never ends: what it hands out is counted, so the reading must stop on its own.
struct EndlessSource {
  char fill;
  // Grows by the full room asked for, so it measures how much was read, not how much was used.
  uint64_t handedOut = 0;
  // The callback keeps a pointer to this object, so the source must stay in place for as long as
  // the ImageLines reads from it.
  ImageLines::ReadCall call() {
    return [this](uint8_t* into, size_t room) {
      std::memset(into, fill, room);
      handedOut += room;
      // The whole room is reported as filled: neither the end of a file nor an error is ever
      // signalled, and only a limit in ImageLines can end the reading.
      return ssize_t(room);
    };
  }
};

TEST(ImageLines, AHugeLineOrAnEndlessFileIsRefusedAfterABoundedRead) {
  // One line of megabytes: refused at its first kilobyte.
  EndlessSource zeros{'0'};
  {
    ImageLines lines(zeros.call());
    std::string_view line;
    EXPECT_EQ(lines.next(line), ImageLines::Got::tooLong);
    EXPECT_EQ(lines.number(), 1u);
  }
  // Counts bytes taken from the source, which may come in blocks much larger than the refused
  // line; hence a bound of 64 KiB and not of one line.
  EXPECT_LE(zeros.handedOut, 65536u);

  // Blank lines without end: refused at the line limit, long before the byte limit.
  EndlessSource blanks{'\n'};
  ImageLines lines(blanks.call());
  std::string_view line;
  ImageLines::Got got;
  // The empty loop leaves in got the first answer that is not a line.
  while ((got = lines.next(line)) == ImageLines::Got::line) {
  }
  EXPECT_EQ(got, ImageLines::Got::tooLarge);
  // The line that breaks the limit is not counted: the number stays at maxLines.
  EXPECT_EQ(lines.number(), ImageLines::maxLines);
  // A blank line costs one byte, so maxLines bytes plus one block read ahead is the most this may
  // take.
  EXPECT_LE(blanks.handedOut, ImageLines::maxLines + 65536u);

  // Lines of the longest record: refused at the byte limit.
  std::string record(520, 'F');
  record += '\n';
  uint64_t handedOut = 0;
  ImageLines big([&](uint8_t* into, size_t room) {
    // The modulo carries the record on across calls, whatever room they offer. A record is 521
    // bytes with its line end; after a first block of 4096 bytes the next starts at index 4096 %
    // 521 = 449, in the middle of a record.
    for (size_t i = 0; i < room; ++i) into[i] = uint8_t(record[(handedOut + i) % record.size()]);
    handedOut += room;
    return ssize_t(room);
  });
  while ((got = big.next(line)) == ImageLines::Got::line) {
  }
  EXPECT_EQ(got, ImageLines::Got::tooLarge);
  EXPECT_LE(handedOut, ImageLines::maxFileBytes + 65536);
}

TEST(ImageLines, ExactlyTheLineLimitIsStillAFile) {
  // The last line end closes the last permitted line and does not open an empty one after it, so
  // the answer is end and not tooLarge.
  const std::string text(ImageLines::maxLines, '\n');
  ImageLines lines(std::span(reinterpret_cast<const uint8_t*>(text.data()), text.size()));
  std::string_view line;
  ImageLines::Got got;
  while ((got = lines.next(line)) == ImageLines::Got::line) {
  }
  EXPECT_EQ(got, ImageLines::Got::end);
}

TEST(ImageLines, AReadErrorNamesTheLineBeingRead) {
  int calls = 0;
  ImageLines lines([&calls](uint8_t* into, size_t) -> ssize_t {
    // The first call gives one whole line and the start of another; the second call fails.
    if (calls++ > 0) return -1;
    std::memcpy(into, "ab\ncd", 5);
    return 5;
  });
  std::string_view line;
  EXPECT_EQ(lines.next(line), ImageLines::Got::line);
  // "cd" has no line end yet, so more must be read. The failure wins over the partial text, which
  // is not handed out as a line.
  EXPECT_EQ(lines.next(line), ImageLines::Got::readError);
  EXPECT_EQ(lines.number(), 2u);
}

// Readers ----------------------------------------------------------------------------------------

struct GoodFile {
  const char* label;
  ImageFormat format;
  std::string text;
  uint32_t imageBytes;
  // Added to the file's addresses: with 100h, a record for 0010h is expected at 110h in stored.
  uint32_t start;
  // The runs may be in any order, but at least one byte is needed, since the test demands that
  // filled is set.
  std::vector<std::pair<uint32_t, std::vector<uint8_t>>> stored;  // buffer address, bytes
};

TEST(ImageReaders, BytesLandAtStartPlusTheirFileAddressAndNothingElseChanges) {
  // The same record, four bytes at FFFE, lands differently by the address mode. After segment
  // 1000h the base is 10000h: 01 02 go to 1FFFE and 1FFFF, then the offset wraps and 03 04 go to
  // 10000 and 10001. With a linear base of 0 it runs on to 10000 and 10001, and the next record,
  // base 10000h plus 0002, puts 05 right behind it.
  const GoodFile cases[] = {
      {"HEX: CR LF, lower case, blank lines, start address records", ImageFormat::intelHex,
       ":040010001122334442\r\n\r\n:02002000aabb79\r\n:0400000300001234B3\r\n:04000005000000FFF8\r\n:00000001FF\r\n",
       0x10000, 0, {{0x10, {0x11, 0x22, 0x33, 0x44}}, {0x20, {0xaa, 0xbb}}}},
      {"HEX: the typed start is added; a byte given again with its value", ImageFormat::intelHex,
       ":040010001122334442\n:0100120033BA\n:00000001FF\n", 0x10000, 0x100, {{0x110, {0x11, 0x22, 0x33, 0x44}}}},
      {"HEX: a segment's offsets wrap within it", ImageFormat::intelHex,
       ":020000021000EC\n:04FFFE0001020304F5\n:00000001FF\n", 0x20000, 0, {{0x1fffe, {1, 2}}, {0x10000, {3, 4}}}},
      {"HEX: a linear address runs on past its window", ImageFormat::intelHex,
       ":020000040000FA\n:04FFFE0001020304F5\n:020000040001F9\n:0100020005F8\n:00000001FF\n", 0x20000, 0,
       {{0xfffe, {1, 2, 3, 4, 5}}}},
      {"HEX: no extended address is linear too", ImageFormat::intelHex, ":04FFFE0001020304F5\n:00000001FF", 0x20000, 0,
       {{0xfffe, {1, 2, 3, 4}}}},
      {"S-records: S0, S1, S2, S3, S5 and S9, CR LF and blank lines", ImageFormat::motorola,
       "S00600004844521B\r\nS1070010112233443E\r\n\r\nS20601000055663D\r\nS306000000207762\r\nS5030003F9\r\nS9030000FC\r\n",
       0x20000, 0, {{0x10, {0x11, 0x22, 0x33, 0x44}}, {0x10000, {0x55, 0x66}}, {0x20, {0x77}}}},
      {"S-records: S6 count, S7 end, the typed start added", ImageFormat::motorola,
       "S1070010112233443E\nS604000001FA\nS70500000000FA\n", 0x10000, 0x8000, {{0x8010, {0x11, 0x22, 0x33, 0x44}}}},
      {"S-records: neither count nor end record", ImageFormat::motorola, "S20501FFFE8874", 0x20000, 0,
       {{0x1fffe, {0x88}}}},
      {"HEX: a DOS Ctrl-Z after the end record, and what follows it, ignored", ImageFormat::intelHex,
       ":0100000011EE\r\n:00000001FF\r\n\x1a:0100010022DC\r\n", 0x10000, 0, {{0, {0x11}}}},
      {"S-records: Ctrl-Z ends the file", ImageFormat::motorola, "S104000011EA\r\n\x1a\x1a", 0x10000, 0,
       {{0, {0x11}}}},
      {"HEX: Ctrl-Z right after the end record, with no line end", ImageFormat::intelHex,
       ":0100000011EE\r\n:00000001FF\x1a:0100010022DC", 0x10000, 0, {{0, {0x11}}}},
      {"S-records: Ctrl-Z right after the last data record", ImageFormat::motorola, "S104000011EA \x1a\r\nS104000122D8",
       0x10000, 0, {{0, {0x11}}}},
  };
  for (const GoodFile& c : cases) {
    SCOPED_TRACE(c.label);
    std::vector<uint8_t> image(c.imageBytes, before);
    std::vector<uint8_t> want = image;
    // Starts above any address and highest below, so the first stored byte sets both.
    uint32_t lowest = ~0u;
    uint32_t highest = 0;
    for (const auto& [address, bytes] : c.stored)
      for (size_t i = 0; i < bytes.size(); ++i) {
        want[address + i] = bytes[i];
        lowest = std::min(lowest, uint32_t(address + i));
        highest = std::max(highest, uint32_t(address + i));
      }
    const ImageReadResult r = read_text(c.format, c.text, image, c.start);
    ASSERT_TRUE(r.ok()) << int(r.error) << " line " << r.line;
    // Compares the whole image, including the bytes no record names, which must still be 5A.
    EXPECT_TRUE(image == want);
    EXPECT_TRUE(r.filled);
    // Both ends are addresses of stored bytes; highest is the last one, not one past it.
    EXPECT_EQ(r.lowest, lowest);
    EXPECT_EQ(r.highest, highest);
  }
}

TEST(ImageReaders, AFileWithoutDataIsGoodAndFillsNothing) {
  std::vector<uint8_t> image(0x10000, before);
  for (const auto& [format, text] : {std::pair{ImageFormat::intelHex, std::string(":00000001FF\n")},
                                     std::pair{ImageFormat::motorola, std::string("S0030000FC\nS5030000FC\n")}}) {
    const ImageReadResult r = read_text(format, text, image, 0);
    EXPECT_TRUE(r.ok());
    // With filled false there is no lowest or highest to speak of, so they are not checked.
    EXPECT_FALSE(r.filled);
  }
  EXPECT_EQ(image, std::vector<uint8_t>(0x10000, before));
}

// The first address that does not fit is named, and the image keeps every byte.
TEST(ImageReaders, ABeyondTheBufferByteNamesItsAddressAndChangesNothing) {
  std::vector<uint8_t> image(0x10000, before);
  // FFFE and FFFF fit, 10000 does not.
  ImageReadResult r = read_text(ImageFormat::intelHex, ":040010001122334442\n:04FFFE0001020304F5\n:00000001FF\n", image, 0);
  EXPECT_EQ(r.error, ImageError::beyondBuffer);
  EXPECT_EQ(r.line, 2u);
  EXPECT_EQ(r.address, 0x10000u);
  // An S3 address near 4 GiB plus a typed start does not wrap round into the buffer.
  r = read_text(ImageFormat::motorola, "S309FFFFFFFF01020304F0\n", image, 0x10);
  EXPECT_EQ(r.error, ImageError::beyondBuffer);
  // FFFFFFFF + 10 is 10000000F, which needs more than 32 bits; cut to 32 it would be 0F, a valid
  // place in the image.
  EXPECT_EQ(r.address, 0x10000000full);
  EXPECT_EQ(image, std::vector<uint8_t>(0x10000, before));
}

// Writers ----------------------------------------------------------------------------------------

std::vector<uint8_t> patterned(uint32_t bytes) {
  std::vector<uint8_t> image(bytes);
  // The pattern repeats after 256 bytes, so 10000h holds 03 again, just as address 0 does; the
  // expected records below rely on it.
  for (uint32_t a = 0; a < bytes; ++a) image[a] = pattern(a);
  return image;
}

TEST(ImageWriters, RecordsSplitAtSixteenBytesAndAt64KiB) {
  const std::vector<uint8_t> image = patterned(0x20000);
  // The last address is inclusive. Eight bytes reach FFFF, then a new upper address must come
  // before the ten bytes 10000-10009, because a record is not allowed to cross the 64 KiB line.
  EXPECT_EQ(intel_hex_text(image, 0xfff8, 0x10009),
            ":08FFF800CBD2D9E0E7EEF5FCE5\n"
            ":020000040001F9\n"
            ":0A000000030A11181F262D343B429D\n"
            ":00000001FF\n");
  // A range that starts above FFFF needs the upper address first. Sixteen of the 17 bytes fill one
  // record and one is left; its checksum makes the sum zero: 01 + 20 + E3 = 104, so FC.
  EXPECT_EQ(intel_hex_text(image, 0x10010, 0x10020),
            ":020000040001F9\n"
            ":10001000737A81888F969DA4ABB2B9C0C7CED5DC68\n"
            ":01002000E3FC\n"
            ":00000001FF\n");
  // 19 bytes make 16 + 3. The length counts address, data and checksum: 2 + 3 + 1 = 06. The
  // checksum is the complement of the sum: 06 + 10 + 73 + 7A + 81 = 184, low byte 84, so 7B.
  EXPECT_EQ(s_record_text(image, 0, 0x12),
            "S0030000FC\n"
            "S1130000030A11181F262D343B424950575E656C74\n"
            "S1060010737A817B\n"
            "S5030002FA\n"
            "S9030000FC\n");
  // The last address decides the record type for the whole file: 10009 needs three address bytes,
  // so even FFF8 is written as S2, and the end record is S8. Unlike in HEX, a record may cross 64
  // KiB here.
  EXPECT_EQ(s_record_text(image, 0xfff8, 0x10009),
            "S0030000FC\n"
            "S21400FFF8CBD2D9E0E7EEF5FC030A11181F262D34FC\n"
            "S2060100083B4273\n"
            "S5030002FA\n"
            "S804000000FB\n");
}

// What is written reads back at 0 to exactly the range; every other byte keeps its contents.
TEST(ImageWriters, ALoadAtZeroOfASavedRangeRestoresExactlyThatRange) {
  struct Range {
    uint32_t bytes, first, last;
  };
  // Whole images, a single byte, a range across 64 KiB, one entirely above it, and one whose ends
  // are not multiples of 16.
  const Range ranges[] = {{0x10000, 0, 0xffff}, {0x10000, 0x1234, 0x1234}, {0x20000, 0xfff0, 0x1000f},
                          {0x20000, 0x10000, 0x1ffff}, {0x20000, 0, 0x1ffff}, {0x10000, 0x7ff1, 0x8010}};
  const std::vector<uint8_t> source = patterned(0x20000);
  for (const ImageFormat format : {ImageFormat::intelHex, ImageFormat::motorola}) {
    for (const Range& range : ranges) {
      SCOPED_TRACE(std::to_string(int(format)) + ": " + std::to_string(range.first) + "-" + std::to_string(range.last));
      // The writer is given an image of exactly the size the reader will fill, cut from the larger
      // source.
      const std::vector<uint8_t> saved(source.begin(), source.begin() + range.bytes);
      const std::string text = format == ImageFormat::intelHex ? intel_hex_text(saved, range.first, range.last)
                                                               : s_record_text(saved, range.first, range.last);
      std::vector<uint8_t> image(range.bytes, before);
      // Start is 0 because the file already carries the buffer addresses; loading at range.first
      // would add it twice.
      const ImageReadResult r = read_text(format, text, image, 0);
      ASSERT_TRUE(r.ok()) << int(r.error) << " line " << r.line;
      EXPECT_EQ(r.lowest, range.first);
      EXPECT_EQ(r.highest, range.last);
      for (uint32_t a = 0; a < range.bytes; ++a)
        ASSERT_EQ(image[a], a >= range.first && a <= range.last ? source[a] : before) << std::hex << a;
    }
  }
}

}  // namespace
