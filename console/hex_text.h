// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// Hexadecimal text for bytes, 16-bit words and typed-in addresses. Output digits are upper case;
// input accepts either case.
#include <cstdint>

// The digit of a 4-bit value 0..15: "0".."9", "A".."F".
char hex_nibble_char(uint8_t n);

// "0".."9", "A".."F" or "a".."f"; a key code above 255 is none.
bool is_hex_digit(int ch);

// The value 0..15 of a character already known to be a hex digit (no check is made).
uint8_t hex_digit_value(char ch);

// Two digits and a NUL into text[0..2].
void hex_byte_to_text(uint8_t value, char* text);

// Four digits (leading zeros included) and a NUL into text[0..4].
void hex_word_to_text(uint16_t value, char* text);

// Reads the run of hex digits at the start of text (at most 128 digits; anything after the run is
// ignored) and stores the value of its last eight digits. False when the text does not start
// with a digit; value is 0 then.
bool hex_text_to_long(const char* text, uint32_t& value);
