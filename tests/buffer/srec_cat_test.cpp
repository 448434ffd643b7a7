// SPDX-License-Identifier: GPL-3.0-or-later
// The readers and writers against srec_cat and srec_cmp (Debian's srecord), the field's reference
// tools: files they make load to the bytes they say, and files SAVE makes they read without a
// warning and with the same bytes.
#include <gtest/gtest.h>

#include <random>
#include <string>

#include "buffer/load_save.h"
#include "buffer_rig.h"
#include "platform/image_writer.h"
#include "support/run_command.h"

namespace {

// Checks the image code in both directions against srec_cat and srec_cmp, run as shell commands.
// In the first test srec_cat turns random bytes into Intel or Motorola files, load_image_file
// reads each one and the whole buffer is compared; in the second, write_image saves part of a
// buffer and the tools judge the file. Each case builds its own BufferRig, whose directory the
// commands enter with cd, so a bare file name must mean the same file to them and to the code
// under test. Fixed seeds give a failing case the same bytes on the next run.
std::string random_bytes(size_t n, unsigned seed) {
  std::mt19937 random(seed);
  std::string bytes(n, '\0');
  for (char& c : bytes) c = char(random() & 0xff);
  return bytes;
}

// The two addresses add up: a byte at file address A lands at start + A in the buffer. For
// i16.HEX, 0x1000 bytes at offset 0x8000 with start 0x100 fill 0x8100 to 0x90FF.
struct MadeBySrecCat {
  const char* name;     // the file LOAD is given; its extension picks the reader
  const char* options;  // srec_cat's output options
  uint16_t sizeIndex;
  size_t bytes;
  uint32_t offset;      // where srec_cat puts the data in the file's address space
  uint32_t start;       // the typed starting address
};

TEST(SrecCat, ItsFilesLoadToTheBytesItSays) {
  const MadeBySrecCat cases[] = {
      {"i32.hex", "-intel", 0, 0x8000, 0, 0},
      {"i32.ihx", "-intel -output-block-size=32", 1, 0x9000, 0x12345, 0},
      {"i32.mcs", "-intel -output-block-size=255 -line-length=600", 1, 0x10000, 0x10000, 0},
      {"i16.HEX", "-intel -address-length=2 -output-block-size=8", 0, 0x1000, 0x8000, 0x100},
      {"i20.ihex", "-intel -address-length=3", 1, 0x11000, 0x8000, 0},
      {"s19.s19", "-motorola -address-length=2", 0, 0x4000, 0x100, 0},
      {"s28.s28", "-motorola -address-length=3 -output-block-size=64", 1, 0x10000, 0x10000, 0},
      {"s37.s37", "-motorola -address-length=4 -output-block-size=250 -disable=data-count", 0, 0x800, 0x7ff0, 0},
      {"ends.srec", "-motorola -execution-start-address=0x1234 -crlf", 1, 0x8000, 0x18000, 0},
      {"nocount.mot", "-motorola -disable=data-count -disable=header", 0, 0x300, 0x20, 0x8000},
  };
  unsigned seed = 1;
  for (const MadeBySrecCat& c : cases) {
    SCOPED_TRACE(c.name);
    BufferRig rig(c.sizeIndex);
    // A known background lets the last loop see a byte written outside the file's range.
    rig.fill(0x00);
    rig.dir.write("data.bin", random_bytes(c.bytes, seed++));
    std::string output;
    ASSERT_EQ(run_command("cd " + rig.dir.path() + " && srec_cat data.bin -binary -offset " + std::to_string(c.offset) +
                      " -o " + c.name + " " + c.options,
                  output),
              0)
        << output;
    // What srec_cat says the file holds, as a binary image from address 0.
    ASSERT_EQ(run_command("cd " + rig.dir.path() + " && srec_cat " + c.name + " " +
                      (image_format_for(c.name) == ImageFormat::intelHex ? "-intel" : "-motorola") +
                      " -o said.bin -binary",
                  output),
              0)
        << output;
    const std::string said = rig.dir.read("said.bin");
    // The binary image begins at address 0, so the gap below the offset counts in its length:
    // i20.ihex gives 0x8000 + 0x11000 = 0x19000 bytes.
    ASSERT_EQ(said.size(), c.offset + c.bytes);

    const ImageLoad load = load_image_file(rig.buffer, c.name, c.start);
    ASSERT_TRUE(load.ok()) << int(load.read.error) << " line " << load.read.line;
    EXPECT_EQ(load.read.lowest, c.start + c.offset);
    EXPECT_EQ(load.read.highest, c.start + c.offset + c.bytes - 1);
    for (uint32_t a = 0; a < rig.e.buffer.sizeBytes; ++a) {
      const bool named = a >= c.start + c.offset && a < c.start + c.offset + c.bytes;
      // said is indexed by file address, hence the start taken off: for i16.HEX, buffer address
      // 0x8100 is compared with said[0x8000]. The cast keeps bytes above 0x7F from comparing as
      // negative where char is signed.
      ASSERT_EQ(rig.at(a), named ? uint8_t(said[a - c.start]) : 0x00) << std::hex << "address " << a;
    }
  }
}

// Both ends belong to the range, and srecFormat tells the tools how to read the file, since they
// are not left to judge by its extension.
struct SavedRange {
  const char* name;
  const char* srecFormat;
  uint16_t sizeIndex;
  uint32_t start, end;
};

TEST(SrecCat, SavedFilesReadWithoutWarningAndEqualTheBuffer) {
  const SavedRange cases[] = {
      {"all64.hex", "-intel", 0, 0, 0xffff},        {"across.hex", "-intel", 1, 0xfff0, 0x1000f},
      {"high.ihx", "-intel", 1, 0x10000, 0x1ffff},  {"one.hex", "-intel", 0, 0x1234, 0x1234},
      {"low.s19", "-motorola", 0, 0, 0x7fff},       {"all128.s28", "-motorola", 1, 0x100, 0x1ffff},
      {"odd.srec", "-motorola", 1, 0x7ff1, 0x10010},
  };
  for (const SavedRange& c : cases) {
    SCOPED_TRACE(c.name);
    BufferRig rig(c.sizeIndex);
    const std::string bytes = random_bytes(rig.e.buffer.sizeBytes, c.start + c.end);
    for (uint32_t a = 0; a < rig.e.buffer.sizeBytes; ++a) rig.e.buffer.buffer_at(a) = uint8_t(bytes[a]);
    ImageWriter writer;
    ASSERT_TRUE(writer.open_new(c.name));
    ASSERT_TRUE(write_image(rig.buffer, writer, image_format_for(c.name), c.start, c.end));
    ASSERT_TRUE(writer.finish());
    // The added 1 takes in the end byte: across.hex covers 0xFFF0 to 0x1000F, which is 0x20 bytes,
    // and one.hex a single byte.
    rig.dir.write("range.bin", bytes.substr(c.start, c.end - c.start + 1));

    std::string output;
    // range.bin starts at address 0, so the offset moves it to c.start; the comparison then covers
    // the addresses in the saved file as well as its bytes.
    EXPECT_EQ(run_command("cd " + rig.dir.path() + " && srec_cmp " + c.name + " " + c.srecFormat + " range.bin -binary -offset " +
                      std::to_string(c.start),
                  output),
              0)
        << output;
    // A warning can leave the exit status at 0, so the output has to be empty too.
    EXPECT_EQ(output, "");
    EXPECT_EQ(run_command("cd " + rig.dir.path() + " && srec_cat " + c.name + " " + c.srecFormat + " -o /dev/null", output), 0);
    EXPECT_EQ(output, "");
  }
}

}  // namespace
