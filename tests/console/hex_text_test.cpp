// SPDX-License-Identifier: GPL-3.0-or-later
#include "console/hex_text.h"

#include <gtest/gtest.h>

#include <string>

namespace {

// Checks the conversions between hex text and numbers in both directions. A parse case pairs a
// text with the expected result and value; reading starts at the first character, takes either
// letter case and stops at the first non-digit. Output is upper case with leading zeros.
struct ParseCase {
  const char* text;
  bool found;
  uint32_t value;
};

TEST(HexTextToLong, DigitRunsAndWhatStopsThem) {
  // Only the low 32 bits survive a long run: 123456789 loses its leading 1 and gives 23456789h.
  const ParseCase cases[] = {
      {"", false, 0},
      {" 12", false, 0},
      {"G1", false, 0},
      {"Z12", false, 0},
      {"1g", true, 0x1},
      {"12Z", true, 0x12},
      {"fF", true, 0xff},
      {"1FFFF", true, 0x1ffff},
      {"7ff0", true, 0x7ff0},
      {"12,34", true, 0x12},
      {"123456789", true, 0x23456789},
      {"FFFFFFFF", true, 0xffffffff},
      {"0000000000000005", true, 0x5},
  };
  for (const auto& c : cases) {
    // The odd start value shows that a text without digits still sets the result to 0.
    uint32_t value = 0xdeadbeef;
    EXPECT_EQ(hex_text_to_long(c.text, value), c.found) << '"' << c.text << '"';
    EXPECT_EQ(value, c.value) << '"' << c.text << '"';
  }
}

TEST(HexTextToLong, LongRunIsCutAtTheHundredAndTwentyEighthDigit) {
  // Digits 121..128 are 1..8; beyond them the run goes on with F, which must not be looked at.
  std::string text(120, '0');
  // 120 zeros and these eight digits make 128. Reading on into the F run would push them out and
  // give FFFFFFFFh.
  text += "12345678";
  text += std::string(72, 'F');
  uint32_t value = 0;
  EXPECT_TRUE(hex_text_to_long(text.c_str(), value));
  EXPECT_EQ(value, 0x12345678u);
}

TEST(HexText, DigitsOut) {
  char byte[3];
  hex_byte_to_text(0xa5, byte);
  EXPECT_STREQ(byte, "A5");
  hex_byte_to_text(0x00, byte);
  EXPECT_STREQ(byte, "00");

  char word[5];
  hex_word_to_text(0x00f0, word);
  EXPECT_STREQ(word, "00F0");
  hex_word_to_text(0xffff, word);
  EXPECT_STREQ(word, "FFFF");
  hex_word_to_text(0x1000, word);
  EXPECT_STREQ(word, "1000");
}

TEST(HexText, EveryDigitBothWays) {
  for (uint8_t n = 0; n < 16; ++n) {
    const char ch = hex_nibble_char(n);
    EXPECT_EQ(ch, "0123456789ABCDEF"[n]);
    EXPECT_EQ(hex_digit_value(ch), n);
    if (n >= 10) {
      // Adding 20h turns A to F into a to f, so lower case is checked for the letter digits only.
      EXPECT_EQ(hex_digit_value(static_cast<char>(ch + 0x20)), n);
    }
  }
}

}  // namespace
