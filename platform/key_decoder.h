// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// Turns what the terminal delivers through ncurses (bytes, and ncurses key codes for the keys it
// recognised) into the codes the PC keyboard BIOS gives: ASCII for ordinary keys, 0 followed by
// the scan code for function, cursor and Alt keys. Alt+letter reaches us as ESC followed at once by
// the letter, so a lone ESC is held back until a short window has passed without a follower.
// Pure: it reads no clock and no terminal; the caller passes the time.
//
// Not every byte is a key. The terminal sends sequences of its own that ncurses does not know
// (bracketed paste marks, mouse reports, answers to queries that text from a file made it send):
// each complete CSI (ESC [ or C1 9Bh) or SS3 (ESC O or C1 8Fh) sequence, parameter bytes 30h-3Fh
// and intermediates 20h-2Fh up to a final byte 40h-7Eh, is dropped whole, so that "ESC [ 200 ~"
// does not type "200~". Bytes are UTF-8: a byte that is no part of a valid sequence is dropped on
// its own, and the bytes after it are keys again.
#include <cstdint>
#include <deque>

struct TerminalInput {
  enum class Kind {
    byte,       // one byte of the terminal's UTF-8 input
    character,  // a whole Unicode code point
    keyCode,    // an ncurses KEY_ code
  };
  Kind kind = Kind::character;
  int value = 0;
};

class KeyDecoder {
 public:
  // A follower later than this after ESC belongs to a new key: the user pressed ESC itself. A
  // sequence the terminal sends comes in one piece; one that stops for this long is given up.
  static constexpr int64_t altWindow_ms = 40;

  void feed(TerminalInput input, int64_t now_ms);
  // Time passes without input: a held ESC older than the window becomes key 27.
  void tick(int64_t now_ms);

  bool has_key() const { return !keys_.empty(); }
  int next_key();
  // An ESC or a sequence waits for the window to pass or for its next byte.
  bool escape_pending() const { return escape_ != Escape::none; }
  // When a held ESC turns into key 27 if nothing follows.
  int64_t escape_deadline_ms() const { return escAt_ms_ + altWindow_ms; }

 private:
  enum class Escape {
    none,
    held,      // ESC: alone, an Alt key, or a sequence's start
    bareCsi,   // ESC [ and nothing yet
    bareSs3,   // ESC O and nothing yet
    sequence,  // parameters or intermediates of a CSI or SS3
  };

  void feed_byte(uint8_t byte, int64_t now_ms);
  void handle(TerminalInput input, int64_t now_ms);
  void emit_plain(TerminalInput input);
  // ESC and the character that followed it, read as a key: an Alt key, or ESC and the character.
  void emit_escaped(int ch);

  std::deque<int> keys_;
  Escape escape_ = Escape::none;
  int64_t escAt_ms_ = 0;
  // A UTF-8 sequence under way: the code point so far and the continuation bytes still due.
  uint32_t utf8Code_ = 0;
  int utf8Due_ = 0;
  uint8_t utf8Lead_ = 0;
};

// The PC scan code of Alt with this key (letters either case, digits), or -1.
int alt_scan_code(int ch);
