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

void KeyDecoder::feed(TerminalInput input, int64_t now_ms) {
  tick(now_ms);
  const bool isEsc = input.kind == TerminalInput::Kind::character && input.value == keyEsc;
  if (escPending_) {
    escPending_ = false;
    const int scan = input.kind == TerminalInput::Kind::character ? alt_scan_code(input.value) : -1;
    if (scan >= 0) {
      keys_.insert(keys_.end(), {0, scan});
      return;
    }
    keys_.push_back(keyEsc);
  }
  if (isEsc) {
    escPending_ = true;
    escAt_ms_ = now_ms;
    return;
  }
  emit_plain(input);
}

void KeyDecoder::tick(int64_t now_ms) {
  if (escPending_ && now_ms - escAt_ms_ > altWindow_ms) {
    escPending_ = false;
    keys_.push_back(keyEsc);
  }
}

int KeyDecoder::next_key() {
  const int key = keys_.front();
  keys_.pop_front();
  return key;
}
