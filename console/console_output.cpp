// SPDX-License-Identifier: GPL-3.0-or-later
// Screen output: the video BIOS services and the DOS character output paths.
#include <chrono>
#include <cstdarg>
#include <cstring>
#include <vector>

#include "console/console.h"
#include "platform/key_codes.h"

namespace {
constexpr uint8_t bs = 8;
constexpr uint8_t tab = 9;
constexpr uint8_t lf = 10;
constexpr uint8_t cr = 13;

// Long outputs (a dump, a result list) are drawn now and then rather than per character: the clock
// is read only every few hundred characters, and at the end of every text, and the terminal
// updated at most this often. The end of a text counts because a pass writes only a few
// characters between long stretches on the card ("Programming .....", then a progress value
// every 128 bytes): counted characters alone would keep those off the terminal for many seconds.
constexpr uint32_t outputsPerClockLook = 256;
constexpr int64_t presentInterval_ns = 30'000'000;

int64_t now_ns() {
  return std::chrono::duration_cast<std::chrono::nanoseconds>(std::chrono::steady_clock::now().time_since_epoch())
      .count();
}
}  // namespace

Console::Console(Terminal& terminal) : terminal_(terminal) {}

void Console::clear_window(int top, int left, int bottom, int right) {
  screen_.blank(top, left, bottom, right);
  maybe_present();
}

void Console::set_cursor(int row, int col) { screen_.set_cursor(row, col); }

void Console::line_feed() {
  const int row = screen_.cursor_row();
  if (row == TextScreen::rows - 1)
    screen_.scroll_up();
  else
    screen_.set_cursor(row + 1, screen_.cursor_col());
}

// The character takes the place of the one under the cursor; the cell keeps its attribute, as the
// BIOS teletype output does in text mode.
void Console::write_cell(uint8_t ch) {
  const int row = screen_.cursor_row();
  const int col = screen_.cursor_col();
  screen_.at(row, col).ch = ch;
  screen_.touch();
  if (col + 1 < TextScreen::cols) {
    screen_.set_cursor(row, col + 1);
    return;
  }
  screen_.set_cursor(row, 0);
  line_feed();
}

void Console::put_char(uint8_t ch) {
  switch (ch) {
    case bel:
      terminal_.beep();
      break;
    case bs:
      if (screen_.cursor_col() > 0) screen_.set_cursor(screen_.cursor_row(), screen_.cursor_col() - 1);
      break;
    case cr:
      screen_.set_cursor(screen_.cursor_row(), 0);
      break;
    case lf:
      line_feed();
      break;
    default:
      write_cell(ch);
      break;
  }
  maybe_present();
}

void Console::put_text(const char* text) {
  for (const char* p = text; *p; ++p) put_char(uint8_t(*p));
  present_if_due();
}

void Console::put_text_at(int row, int col, const char* text) {
  set_cursor(row, col);
  put_text(text);
}

// The console device expands TAB with blanks up to the next multiple of eight columns.
void Console::put_tab() {
  do {
    put_char(' ');
  } while (screen_.cursor_col() % 8 != 0);
}

void Console::put_stdout_bytes(const char* text, size_t length) {
  for (size_t i = 0; i < length; ++i) {
    const uint8_t ch = uint8_t(text[i]);
    if (ch == lf) {
      put_char(cr);
      put_char(lf);
    } else if (ch == tab) {
      put_tab();
    } else {
      put_char(ch);
    }
  }
  present_if_due();
}

void Console::put_text_stdout(const char* text) { put_stdout_bytes(text, std::strlen(text)); }

void Console::print(const char* format, ...) {
  char small[256];
  va_list args;
  va_start(args, format);
  va_list again;
  va_copy(again, args);
  const int length = std::vsnprintf(small, sizeof small, format, args);
  va_end(args);
  if (length < 0) {
    va_end(again);
    return;
  }
  if (size_t(length) < sizeof small) {
    va_end(again);
    put_stdout_bytes(small, size_t(length));
    return;
  }
  std::vector<char> large(size_t(length) + 1);
  std::vsnprintf(large.data(), large.size(), format, again);
  va_end(again);
  put_stdout_bytes(large.data(), size_t(length));
}

// DOS function 09h passes the bytes as they are (a LF is a bare line feed), only TAB is expanded.
void Console::print_dollar(const char* text) {
  for (const char* p = text; *p && *p != '$'; ++p) {
    if (uint8_t(*p) == tab)
      put_tab();
    else
      put_char(uint8_t(*p));
  }
  present_if_due();
}

void Console::draw_frame(int top, int left, int bottom, int right) {
  const auto place = [this](int row, int col, uint8_t ch) {
    set_cursor(row, col);
    put_char(ch);
  };
  place(top, left, 0xda);
  place(top, right, 0xbf);
  place(bottom, left, 0xc0);
  place(bottom, right, 0xd9);
  for (int col = left + 1; col < right; ++col) {
    place(top, col, 0xc4);
    place(bottom, col, 0xc4);
  }
  for (int row = top + 1; row < bottom; ++row) {
    place(row, left, 0xb3);
    place(row, right, 0xb3);
  }
}

void Console::open_panel(const char* title) {
  draw_frame(4, 40, 23, 79);
  set_cursor(4, 45);
  put_text(title);
}

void Console::open_short_panel(const char* title) {
  draw_frame(4, 40, 17, 79);
  set_cursor(4, 45);
  put_text(title);
}

void Console::show_status_field(int row, int col, const char* text) {
  clear_window(row, col, row, col + 11);
  set_cursor(row, col);
  put_text(text);
}

void Console::maybe_present() {
  if (++outputSincePresent_ < outputsPerClockLook) return;
  present_if_due();
}

void Console::present_if_due() {
  outputSincePresent_ = 0;
  const int64_t now = now_ns();
  if (now - lastPresentNs_ < presentInterval_ns) return;
  terminal_.present(screen_);
  lastPresentNs_ = now;
}

void Console::flush() {
  terminal_.present(screen_);
  outputSincePresent_ = 0;
  lastPresentNs_ = now_ns();
}

void Console::suspend() {
  flush();
  terminal_.suspend();
}

void Console::resume() {
  terminal_.resume();
  flush();
}
