// SPDX-License-Identifier: GPL-3.0-or-later
// Keyboard input: the DOS key services and the two line editors built on them.
#include <cstdio>

#include "console/console.h"
#include "platform/key_codes.h"

namespace {
constexpr int dosEof = 0x1a;
constexpr int textLineMax = 255;

bool is_control(int key) { return key < 32 || key == keyDel; }

// Takes the last echoed character off the screen.
void rub_out(Console& con) {
  con.put_char(keyBackspace);
  con.put_char(' ');
  con.put_char(keyBackspace);
}

// Columns the first n characters of a typed line take on screen when it began at start_col: a
// TAB is echoed up to the next multiple of eight, and a line wider than the screen goes on at
// the start of the next row, where the tab stops fall as before (80 is a multiple of 8).
int echo_width(const char* text, int n, int start_col) {
  int col = start_col;
  for (int k = 0; k < n; ++k) col = text[k] == '\t' ? (col / 8 + 1) * 8 : col + 1;
  return col - start_col;
}
}  // namespace

// A TAB takes up to eight cells and a long line of TABs runs onto the next rows, which a
// backspace character cannot leave: the cells are blanked backwards across the row start.
void Console::erase_back(int cells) {
  int row = screen_.cursor_row();
  int col = screen_.cursor_col();
  for (; cells > 0; --cells) {
    if (col > 0) {
      --col;
    } else if (row > 0) {
      --row;
      col = TextScreen::cols - 1;
    } else {
      break;
    }
    screen_.at(row, col).ch = ' ';
  }
  screen_.set_cursor(row, col);
  maybe_present();
}

// Every wait for a key shows what has been written so far.
int Console::get_key() {
  flush();
  return terminal_.read_key();
}

int Console::read_menu_key() {
  for (;;) {
    const int key = get_key();
    if (key != 0) return key;
    get_key();
  }
}

int Console::fold_upper(int key) { return key >= 'a' && key <= 'z' ? key - 32 : key; }

int Console::wait_any_key() { return get_key(); }

// Listings ask after every line; drawing each time would cost more than the listing itself.
bool Console::key_waiting() {
  present_if_due();
  return terminal_.key_waiting();
}

// The PC's loop took about a millisecond per outer pass; a terminal pause of n ms stands in for it.
void Console::delay_loop(int n) {
  flush();
  if (n > 0) terminal_.pause_ms(n);
}

void Console::beep_twice() {
  put_char(keyBell);
  delay_loop(31);
  put_char(keyBell);
  delay_loop(31);
}

int Console::input_line(char* buffer, int size) {
  int i = 0;
  for (;;) {
    const int key = get_key();
    if (key == keyEnter) break;
    if (key == keyEsc) {
      buffer[0] = char(keyEsc);
      buffer[1] = '\0';
      return 1;
    }
    if (key == 0) {
      get_key();
      continue;
    }
    if (i == size - 1 && key != keyBackspace) {
      put_char(keyBell);
      continue;
    }
    if (is_control(key)) {
      if (key == keyBackspace && i > 0) {
        --i;
        rub_out(*this);
      }
      continue;
    }
    buffer[i++] = char(key);
    put_char(uint8_t(key));
  }
  buffer[i] = '\0';
  return i;
}

// DOS buffered input. Enter is echoed as a bare CR (the cursor goes back to column 0 of the same
// row); ESC echoes a backslash and continues on a fresh row with an empty line. TAB is stored as
// typed and echoed as blanks to the next tab stop; a backspace over it takes all of them back.
int Console::dos_read_line(char* buffer, int max_chars) {
  int i = 0;
  int startCol = screen_.cursor_col();
  for (;;) {
    const int key = get_key();
    if (key == 0) {
      get_key();
      continue;
    }
    if (key == keyEnter) {
      put_char(keyEnter);
      break;
    }
    if (key == keyEsc) {
      put_char('\\');
      put_char(keyEnter);
      put_char('\n');
      i = 0;
      startCol = 0;
      continue;
    }
    if (key == keyBackspace || key == keyDel) {
      if (i > 0) {
        --i;
        erase_back(echo_width(buffer, i + 1, startCol) - echo_width(buffer, i, startCol));
      }
      continue;
    }
    if (is_control(key) && key != keyTab) continue;
    if (i >= max_chars) {
      put_char(keyBell);
      continue;
    }
    buffer[i++] = char(key);
    if (key == keyTab)
      put_tab();
    else
      put_char(uint8_t(key));
  }
  buffer[i] = '\0';
  return i;
}

int read_text_line(char* buffer, FILE* stream) {
  int count = 0;
  while (count < textLineMax) {
    int c = std::getc(stream);
    if (c == EOF) break;
    if (c == dosEof) {
      std::ungetc(c, stream);
      break;
    }
    if (c == '\r') {
      const int next = std::getc(stream);
      if (next == '\n') break;
      if (next != EOF) std::ungetc(next, stream);
    }
    if (c == '\n') break;
    buffer[count++] = char(c);
  }
  buffer[count] = '\0';
  return count;
}
