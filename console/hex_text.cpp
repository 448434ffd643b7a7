// SPDX-License-Identifier: GPL-3.0-or-later
#include "console/hex_text.h"

#include <array>

// Converts both ways between numbers and hex digits: the writers cut a value into 4-bit parts, and
// the reader collects a digit run before computing its value.
bool is_hex_digit(int ch) { return (ch >= '0' && ch <= '9') || (ch >= 'A' && ch <= 'F') || (ch >= 'a' && ch <= 'f'); }

namespace {

// The longest digit run looked at; a longer run is cut here, so a pasted line cannot run past it.
constexpr int kMaxDigits = 128;

}  // namespace

char hex_nibble_char(uint8_t n) {
  // Ten lands on "A": 10 + 0x37 is 0x41.
  return static_cast<char>(n < 10 ? n + 0x30 : n + 0x37);
}

uint8_t hex_digit_value(char ch) {
  if (ch < 0x41) return static_cast<uint8_t>(ch - 0x30);
  // Digits have returned already, so below 0x61 means upper case: "F" gives 0x46 - 0x37 = 15.
  if (ch < 0x61) return static_cast<uint8_t>(ch - 0x37);
  return static_cast<uint8_t>(ch - 0x57);
}

void hex_byte_to_text(uint8_t value, char* text) {
  text[0] = hex_nibble_char(static_cast<uint8_t>(value >> 4));
  text[1] = hex_nibble_char(static_cast<uint8_t>(value & 0x0f));
  text[2] = '\0';
}

void hex_word_to_text(uint16_t value, char* text) {
  for (int i = 0; i < 4; ++i) {
    // The shift goes 12, 8, 4, 0, so the highest digit comes first.
    text[i] = hex_nibble_char(static_cast<uint8_t>((value >> (12 - 4 * i)) & 0x0f));
  }
  text[4] = '\0';
}

bool hex_text_to_long(const char* text, uint32_t& value) {
  std::array<uint8_t, kMaxDigits> digits{};
  value = 0;
  int count = 0;
  while (count < kMaxDigits && is_hex_digit(text[count])) {
    digits[count] = hex_digit_value(text[count]);
    ++count;
  }
  if (count == 0) return false;
  // With nine digits, "123456789", first is 1 and the result 0x23456789.
  const int first = count > 8 ? count - 8 : 0;
  for (int i = first; i < count; ++i) value = (value << 4) | digits[i];
  return true;
}
