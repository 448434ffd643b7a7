// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/key_decoder.h"

#define NCURSES_WIDECHAR 1
#include <curses.h>

#include "platform/text_screen.h"
#include "platform/key_codes.h"

namespace {

struct ScanKey {
  int ncursesKey;
  int scanCode;
};

// Extended keys of the PC keyboard by their ncurses names. The keypad keys of a terminal in
// application mode (A1 ... C3) are the PC's numeric pad: Home, PgUp, 5, End, PgDn.
constexpr ScanKey scanKeys[] = {
    {KEY_UP, 72},   {KEY_DOWN, 80},  {KEY_LEFT, 75},  {KEY_RIGHT, 77}, {KEY_HOME, 71},
    {KEY_END, 79},  {KEY_PPAGE, 73}, {KEY_NPAGE, 81}, {KEY_IC, 82},    {KEY_DC, 83},
    {KEY_A1, 71},   {KEY_A3, 73},    {KEY_B2, 76},    {KEY_C1, 79},    {KEY_C3, 81},
    {KEY_BTAB, 15}, {KEY_F(11), 0x85}, {KEY_F(12), 0x86},
};

// Scan codes of the letter keys, row by row of the PC keyboard: Q W E R T Y U I O P from 10h,
// A S D F G H J K L from 1Eh, Z X C V B N M from 2Ch.
constexpr int letterScanCodes[26] = {
    0x1e, 0x30, 0x2e, 0x20, 0x12, 0x21, 0x22, 0x23, 0x17, 0x24, 0x25, 0x26, 0x32,
    0x31, 0x18, 0x19, 0x10, 0x13, 0x1f, 0x14, 0x16, 0x2f, 0x11, 0x2d, 0x15, 0x2c,
};
}  // namespace

int alt_scan_code(int ch) {
  if (ch >= 'a' && ch <= 'z') return letterScanCodes[ch - 'a'];
  if (ch >= 'A' && ch <= 'Z') return letterScanCodes[ch - 'A'];
  // Alt+1 ... Alt+9, Alt+0 have the codes 78h to 81h.
  if (ch >= '1' && ch <= '9') return 0x78 + (ch - '1');
  if (ch == '0') return 0x81;
  return -1;
}

void KeyDecoder::emit_plain(TerminalInput input) {
  if (input.kind == TerminalInput::Kind::keyCode) {
    const int code = input.value;
    if (code == KEY_BACKSPACE) {
      keys_.push_back(keyBackspace);
      return;
    }
    if (code == KEY_ENTER) {
      keys_.push_back(keyEnter);
      return;
    }
    // F1 to F10 are 3Bh to 44h; Shift+F1 to Shift+F10 (ncurses F13 to F22) are 54h to 5Dh.
    if (code >= KEY_F(1) && code <= KEY_F(10)) {
      keys_.insert(keys_.end(), {0, 0x3b + (code - KEY_F(1))});
      return;
    }
    if (code >= KEY_F(13) && code <= KEY_F(22)) {
      keys_.insert(keys_.end(), {0, 0x54 + (code - KEY_F(13))});
      return;
    }
    for (const ScanKey& k : scanKeys) {
      if (k.ncursesKey == code) {
        keys_.insert(keys_.end(), {0, k.scanCode});
        return;
      }
    }
    return;  // keys the PC keyboard does not have
  }
  const int ch = input.value;
  if (ch == '\r' || ch == '\n') {
    keys_.push_back(keyEnter);
  } else if (ch == keyDel || ch == keyBackspace) {
    keys_.push_back(keyBackspace);
  } else if (ch == keyTab) {
    keys_.push_back(keyTab);
  } else if (ch >= 0 && ch < 0x80) {
    keys_.push_back(ch);
  } else {
    // A character typed on a Unicode terminal arrives as its code page 437 byte when it has one.
    const int byte = unicode_to_cp437(char32_t(ch));
    if (byte >= 0) keys_.push_back(byte);
  }
}

void KeyDecoder::emit_escaped(int ch) {
  const int scan = alt_scan_code(ch);
  if (scan >= 0) {
    keys_.insert(keys_.end(), {0, scan});
    return;
  }
  keys_.push_back(keyEsc);
  emit_plain(TerminalInput{TerminalInput::Kind::character, ch});
}

void KeyDecoder::feed(TerminalInput input, int64_t now_ms) {
  tick(now_ms);
  if (input.kind == TerminalInput::Kind::byte) {
    feed_byte(uint8_t(input.value), now_ms);
    return;
  }
  utf8Due_ = 0;
  handle(input, now_ms);
}

void KeyDecoder::feed_byte(uint8_t byte, int64_t now_ms) {
  if (byte >= 0x80 && byte <= 0xbf) {
    if (utf8Due_ == 0) return;
    // The second byte rules out overlong forms, surrogates and code points beyond 10FFFFh.
    if (utf8Lead_ != 0) {
      const bool fits = utf8Lead_ == 0xe0   ? byte >= 0xa0
                        : utf8Lead_ == 0xed ? byte <= 0x9f
                        : utf8Lead_ == 0xf0 ? byte >= 0x90
                        : utf8Lead_ == 0xf4 ? byte <= 0x8f
                                            : true;
      utf8Lead_ = 0;
      if (!fits) {
        utf8Due_ = 0;
        return;
      }
    }
    utf8Code_ = (utf8Code_ << 6) | (byte & 0x3fu);
    if (--utf8Due_ == 0) handle(TerminalInput{TerminalInput::Kind::character, int(utf8Code_)}, now_ms);
    return;
  }
  // Anything but a continuation ends a sequence under way, which is dropped.
  utf8Due_ = 0;
  if (byte < 0x80) {
    handle(TerminalInput{TerminalInput::Kind::character, byte}, now_ms);
  } else if (byte >= 0xc2 && byte <= 0xf4) {
    utf8Lead_ = byte;
    utf8Due_ = byte < 0xe0 ? 1 : byte < 0xf0 ? 2 : 3;
    utf8Code_ = byte & (byte < 0xe0 ? 0x1fu : byte < 0xf0 ? 0x0fu : 0x07u);
  }
}

void KeyDecoder::handle(TerminalInput input, int64_t now_ms) {
  const bool isChar = input.kind == TerminalInput::Kind::character;
  const int ch = isChar ? input.value : -1;
  switch (escape_) {
    case Escape::none:
      break;
    case Escape::held:
      escape_ = Escape::none;
      if (ch == '[' || ch == 'O') {
        escape_ = ch == '[' ? Escape::bareCsi : Escape::bareSs3;
        escAt_ms_ = now_ms;
        return;
      }
      if (isChar && alt_scan_code(ch) >= 0) {
        emit_escaped(ch);
        return;
      }
      keys_.push_back(keyEsc);
      break;
    case Escape::bareCsi:
    case Escape::bareSs3:
    case Escape::sequence:
      if (ch >= 0x20 && ch <= 0x3f) {
        escape_ = Escape::sequence;
        escAt_ms_ = now_ms;
        return;
      }
      if (ch >= 0x40 && ch <= 0x7e) {
        escape_ = Escape::none;
        return;
      }
      // A control or a key inside a sequence: what came of the sequence is dropped, and the
      // input counts on its own.
      escape_ = Escape::none;
      break;
  }
  if (ch == keyEsc) {
    escape_ = Escape::held;
    escAt_ms_ = now_ms;
    return;
  }
  if (ch == 0x9b || ch == 0x8f) {
    escape_ = Escape::sequence;
    escAt_ms_ = now_ms;
    return;
  }
  emit_plain(input);
}

void KeyDecoder::tick(int64_t now_ms) {
  if (escape_ == Escape::none || now_ms - escAt_ms_ <= altWindow_ms) return;
  const Escape was = escape_;
  escape_ = Escape::none;
  // ESC [ or ESC O with nothing after them were typed: Alt+[ or Alt+O. A sequence cut short is
  // dropped.
  if (was == Escape::held) keys_.push_back(keyEsc);
  if (was == Escape::bareCsi) emit_escaped('[');
  if (was == Escape::bareSs3) emit_escaped('O');
}

int KeyDecoder::next_key() {
  const int key = keys_.front();
  keys_.pop_front();
  return key;
}
