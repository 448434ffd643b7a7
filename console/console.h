// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The console routines both programs draw and read with. They keep the semantics of the PC's
// video BIOS and DOS console calls that the screens were laid out for (direct console output,
// formatted output with CR LF, keys without echo), on an emulated 80 x 25 screen that a Terminal
// renders.
#include <cstddef>
#include <cstdint>
#include <cstdio>

#include "platform/terminal.h"
#include "platform/text_screen.h"

class Console {
 public:
  explicit Console(Terminal& terminal);

  // Video BIOS services.
  void clear_window(int top, int left, int bottom, int right);
  void set_cursor(int row, int col);

  // DOS direct console output: BEL beeps, BS goes one column left, CR to column 0, LF one row
  // down in the same column, anything else is written and advances; row 24 scrolls up.
  void put_char(uint8_t ch);
  void put_text(const char* text);
  // The cursor to row, col, then put_text.
  void put_text_at(int row, int col, const char* text);

  // Formatted output to standard output: "\n" becomes CR LF and TAB goes to the next multiple of
  // eight columns. Reaches the same screen at once, in order with put_text.
  void put_text_stdout(const char* text);
  void print(const char* format, ...) __attribute__((format(printf, 2, 3)));

  // DOS function 09h: the text up to its "$".
  void print_dollar(const char* text);

  int get_key();
  int read_menu_key();
  static int fold_upper(int key);
  int wait_any_key();
  // DOS keyboard status (function 0Bh).
  bool key_waiting();

  void delay_loop(int n);
  void beep_twice();

  void draw_frame(int top, int left, int bottom, int right);
  void open_panel(const char* title);
  void open_short_panel(const char* title);
  // Part of the status panel: blanks the 12 columns of a value and writes the new one.
  void show_status_field(int row, int col, const char* text);

  // The line editor of the menus and prompts: result is the count typed, or 1 with the buffer
  // holding ESC and NUL when the user escaped.
  int input_line(char* buffer, int size);

  // DOS buffered keyboard input (function 0Ah) with room for max_chars characters: echo,
  // Backspace, Enter, TAB (stored, echoed to the next tab stop); a beep when full; ESC drops the
  // line and starts it afresh, as DOS does.
  // Returns the count typed (the CR is not stored; buffer is NUL-terminated).
  int dos_read_line(char* buffer, int max_chars);

  TextScreen& screen() { return screen_; }
  const TextScreen& screen() const { return screen_; }
  Terminal& terminal() { return terminal_; }

  // Draws the emulated screen onto the terminal now.
  void flush();
  // Lets another program have the terminal, and takes it back with a full redraw.
  void suspend();
  void resume();

 private:
  void write_cell(uint8_t ch);
  void line_feed();
  void put_tab();
  void erase_back(int cells);
  void put_stdout_bytes(const char* text, size_t length);
  void maybe_present();
  void present_if_due();

  Terminal& terminal_;
  TextScreen screen_;
  uint32_t outputSincePresent_ = 0;
  int64_t lastPresentNs_ = 0;
};

// Reads one line of a text file as DOS text mode delivers it: a CR LF pair arrives as LF and a
// Ctrl-Z (1Ah) ends the stream (it stays unread, so later calls see the end too). Stops at LF,
// drops it, keeps at most 255 characters (the rest is the next line). Returns the count; buffer
// needs 256 bytes.
int read_text_line(char* buffer, FILE* stream);
