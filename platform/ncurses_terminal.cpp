// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/ncurses_terminal.h"

#include <langinfo.h>
#include <poll.h>
#include <sys/ioctl.h>
#include <unistd.h>

#include <algorithm>
#include <csignal>
#include <chrono>
#include <clocale>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <cwchar>

#define NCURSES_WIDECHAR 1
#include <curses.h>

#include "platform/abort.h"
#include "platform/screen_text.h"

namespace {
bool input_hung_up() {
  pollfd p{STDIN_FILENO, POLLIN, 0};
  return ::poll(&p, 1, 0) > 0 && (p.revents & (POLLHUP | POLLERR | POLLNVAL)) != 0;
}

// How often a key wait looks at the abort flag when no key comes.
constexpr int abortPoll_ms = 50;

int64_t now_ms() {
  return std::chrono::duration_cast<std::chrono::milliseconds>(std::chrono::steady_clock::now().time_since_epoch())
      .count();
}

bool same(const ScreenCell& a, const ScreenCell& b) { return a.ch == b.ch && a.attr == b.attr; }

// The PC attribute byte on a terminal without colour: a dark foreground on a light background is
// reverse video (70h), the intensity bit is bold, bit 7 blinks.
attr_t terminal_attributes(uint8_t attr) {
  attr_t out = A_NORMAL;
  const int fg = attr & 0x07;
  const int bg = (attr >> 4) & 0x07;
  if (bg != 0 && fg == 0) out |= A_REVERSE;
  if (attr & 0x08) out |= A_BOLD;
  if (attr & 0x80) out |= A_BLINK;
  return out;
}

// Without a UTF-8 locale, the single-line box characters still have the terminal's line drawing
// set; anything else outside ASCII becomes "?".
const cchar_t* line_drawing(uint8_t ch) {
  switch (ch) {
    case 0xc4: return WACS_HLINE;
    case 0xb3: return WACS_VLINE;
    case 0xda: return WACS_ULCORNER;
    case 0xbf: return WACS_URCORNER;
    case 0xc0: return WACS_LLCORNER;
    case 0xd9: return WACS_LRCORNER;
    default: return nullptr;
  }
}
}  // namespace

NcursesTerminal::NcursesTerminal(std::string program_name) : programName_(std::move(program_name)) {
  std::setlocale(LC_ALL, "");
  utf8_ = std::strcmp(nl_langinfo(CODESET), "UTF-8") == 0;
  initscr();
  active_ = true;
  // cbreak, not raw: Ctrl-C must still raise SIGINT while a long pass reads no keys.
  cbreak();
  noecho();
  nonl();
  intrflush(stdscr, FALSE);
  keypad(stdscr, TRUE);
  set_escdelay(25);
  curs_set(1);
}

NcursesTerminal::~NcursesTerminal() { shutdown(); }

void NcursesTerminal::shutdown() {
  if (!active_) return;
  active_ = false;
  curs_set(1);
  endwin();
}

void NcursesTerminal::shutdown_leaving_screen(const TextScreen& screen) {
  if (!active_) return;
  // Without an alternate screen (no rmcup) the drawing already stays, and endwin puts the
  // cursor on the terminal's last row, below it. A terminal too small for the screen showed
  // only the notice, and would break the rows apart.
  const char* leave = tigetstr("rmcup");
  const bool alternate = leave != nullptr && reinterpret_cast<std::intptr_t>(leave) != -1 && *leave != '\0';
  const bool shown = !tooSmall_;
  shutdown();
  if (!alternate || !shown) return;
  const std::string text = screen_as_text(screen, utf8_);
  std::fwrite(text.data(), 1, text.size(), stdout);
  std::fflush(stdout);
}

void NcursesTerminal::show_too_small(int height, int width) {
  if (tooSmall_ && height == tooSmallHeight_ && width == tooSmallWidth_) {
    // ncurses learns of a new size only in refresh or in a key read; a pass reads no keys, so
    // without this refresh a terminal enlarged during a pass would keep the notice for good.
    refresh();
    return;
  }
  tooSmall_ = true;
  tooSmallHeight_ = height;
  tooSmallWidth_ = width;
  drawnValid_ = false;
  const std::string message = programName_ + " needs a terminal of at least 80x25; this one is " +
                              std::to_string(width) + "x" + std::to_string(height);
  erase();
  curs_set(0);
  mvaddnstr(0, 0, message.c_str(), std::max(width, 1));
  refresh();
}

// ncurses learns of a new size from SIGWINCH; a resize that falls between its first size query
// and the installation of its handler is lost, and the program would draw for the old size until
// the next resize. Asking the terminal itself closes that gap.
bool NcursesTerminal::follow_size() {
  winsize ws{};
  if (::ioctl(STDOUT_FILENO, TIOCGWINSZ, &ws) != 0 || ws.ws_row == 0 || ws.ws_col == 0) return false;
  if (ws.ws_row == LINES && ws.ws_col == COLS) return false;
  resizeterm(ws.ws_row, ws.ws_col);
  drawnValid_ = false;
  clearok(curscr, TRUE);
  return true;
}

void NcursesTerminal::draw_cell(int row, int col, const ScreenCell& cell) {
  const attr_t attrs = terminal_attributes(cell.attr);
  const char32_t glyph = cp437_to_unicode(cell.ch);
  if (!utf8_ && glyph >= 0x80) {
    if (const cchar_t* line = line_drawing(cell.ch)) {
      cchar_t withAttrs = *line;
      withAttrs.attr |= attrs;
      mvadd_wch(row, col, &withAttrs);
    } else {
      mvaddch(row, col, chtype('?') | attrs);
    }
    return;
  }
  const wchar_t text[2] = {wchar_t(glyph), L'\0'};
  cchar_t cc{};
  setcchar(&cc, text, attrs, 0, nullptr);
  mvadd_wch(row, col, &cc);
}

void NcursesTerminal::present(const TextScreen& screen) {
  last_ = &screen;
  if (!active_) return;
  follow_size();
  int height = 0;
  int width = 0;
  getmaxyx(stdscr, height, width);
  if (height < TextScreen::rows || width < TextScreen::cols) {
    show_too_small(height, width);
    return;
  }
  if (tooSmall_) {
    tooSmall_ = false;
    erase();
  }
  const bool cursorMoved = screen.cursor_row() != drawnCursorRow_ || screen.cursor_col() != drawnCursorCol_;
  if (drawnValid_ && screen.generation() == drawnGeneration_ && !cursorMoved) return;
  for (int r = 0; r < TextScreen::rows; ++r) {
    for (int c = 0; c < TextScreen::cols; ++c) {
      const ScreenCell& cell = screen.at(r, c);
      if (drawnValid_ && same(cell, drawn_[r][c])) continue;
      draw_cell(r, c, cell);
      drawn_[r][c] = cell;
    }
  }
  drawnValid_ = true;
  drawnGeneration_ = screen.generation();
  drawnCursorRow_ = screen.cursor_row();
  drawnCursorCol_ = screen.cursor_col();
  curs_set(1);
  move(drawnCursorRow_, drawnCursorCol_);
  refresh();
}

// The whole screen again: after a resize or after another program had the terminal.
void NcursesTerminal::redraw() {
  drawnValid_ = false;
  tooSmall_ = false;
  clearok(curscr, TRUE);
  if (last_) present(*last_);
}

// Waits up to wait_ms for terminal input and hands it to the decoder; false when none came.
// Bytes, not wide characters: ncurses' own multibyte read swallows the keys after an invalid byte
// while it waits for the character to complete. The decoder reads UTF-8 itself.
bool NcursesTerminal::poll_input(int wait_ms) {
  wtimeout(stdscr, wait_ms);
  const int rc = wgetch(stdscr);
  if (rc == ERR) {
    // A terminal that went away (its window closed, the connection dropped) makes every read
    // fail at once: without this the key wait would spin for ever. It ends the program as the
    // hang-up signal does, which the controlling process may not have passed on.
    if (input_hung_up()) request_abort(SIGHUP);
    // Only in a real wait: COMPARE asks for a waiting key after every difference it lists, and
    // during such work present() follows the size anyway.
    if (wait_ms > 0 && follow_size()) redraw();
    decoder_.tick(now_ms());
    return false;
  }
  if (rc == KEY_RESIZE) {
    redraw();
    return true;
  }
  if (rc >= KEY_MIN) {
    decoder_.feed(TerminalInput{TerminalInput::Kind::keyCode, rc}, now_ms());
  } else if (utf8_ || rc < 0x80) {
    decoder_.feed(TerminalInput{TerminalInput::Kind::byte, rc}, now_ms());
  } else if (const wint_t wc = btowc(rc); wc != WEOF) {
    // A single-byte locale: the byte is a character of the locale's own set.
    decoder_.feed(TerminalInput{TerminalInput::Kind::character, int(wc)}, now_ms());
  }
  return true;
}

int NcursesTerminal::read_key() {
  for (;;) {
    check_abort();
    if (decoder_.has_key()) return decoder_.next_key();
    int wait = abortPoll_ms;
    if (decoder_.escape_pending())
      wait = int(std::clamp<int64_t>(decoder_.escape_deadline_ms() - now_ms() + 1, 1, abortPoll_ms));
    poll_input(wait);
  }
}

bool NcursesTerminal::key_waiting() {
  check_abort();
  while (!decoder_.has_key() && poll_input(0)) {
  }
  // An ESC or a sequence under way: within the window it is known whether it ends as a key (ESC,
  // an Alt key) or as nothing (a sequence the terminal sent, which is dropped).
  while (!decoder_.has_key() && decoder_.escape_pending()) {
    poll_input(int(std::clamp<int64_t>(decoder_.escape_deadline_ms() - now_ms() + 1, 1, abortPoll_ms)));
    check_abort();
  }
  return decoder_.has_key();
}

void NcursesTerminal::beep() { ::beep(); }

void NcursesTerminal::pause_ms(int ms) {
  const int64_t end = now_ms() + ms;
  for (int64_t left = ms; left > 0; left = end - now_ms()) {
    napms(int(std::min<int64_t>(left, abortPoll_ms)));
    check_abort();
  }
}

void NcursesTerminal::suspend() {
  if (!active_) return;
  def_prog_mode();
  endwin();
}

void NcursesTerminal::resume() {
  if (!active_) return;
  reset_prog_mode();
  refresh();
  redraw();
}
