// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The emulated PC text screen: 80 x 25 cells of a code page 437 character and an attribute byte,
// and the hardware cursor. Everything the programs show lands here first; a terminal renders it.
#include <array>
#include <cstdint>
#include <string>

struct ScreenCell {
  uint8_t ch = ' ';
  uint8_t attr = 0x07;  // light grey on black, the normal text attribute
};

class TextScreen {
 public:
  static constexpr int rows = 25;
  static constexpr int cols = 80;

  ScreenCell& at(int row, int col) { return cells_[row][col]; }
  const ScreenCell& at(int row, int col) const { return cells_[row][col]; }

  int cursor_row() const { return cursorRow_; }
  int cursor_col() const { return cursorCol_; }
  // A position off the screen is taken to its nearest edge, and counted: no screen of the programs
  // asks for one, so the count shows a layout fault that the clamping would otherwise hide.
  void set_cursor(int row, int col);
  uint64_t off_screen_positions() const { return offScreenPositions_; }

  // Blanks the rectangle (both ends included) with attribute 07h; the cursor stays.
  void blank(int top, int left, int bottom, int right);
  // Moves every row up by one and blanks row 24.
  void scroll_up();

  // One row as raw code page 437 bytes, and as UTF-8 text for people and tests.
  std::string row_bytes(int row) const;
  std::string row_text(int row) const;

  // Counts every change, so a renderer can tell whether anything is new since it last drew.
  uint64_t generation() const { return generation_; }
  void touch() { ++generation_; }

 private:
  std::array<std::array<ScreenCell, cols>, rows> cells_{};
  int cursorRow_ = 0;
  int cursorCol_ = 0;
  uint64_t generation_ = 0;
  uint64_t offScreenPositions_ = 0;
};

// The Unicode character that code page 437 shows for a byte (box drawing, accents, symbols).
char32_t cp437_to_unicode(uint8_t byte);
std::string cp437_to_utf8(uint8_t byte);
// The other way, for keys typed on a Unicode terminal: the code page 437 byte 20h-FFh that shows
// this character, or -1 when code page 437 has none.
int unicode_to_cp437(char32_t cp);
