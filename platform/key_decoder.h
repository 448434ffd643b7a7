#pragma once
// Turns what the terminal delivers through ncurses (characters, and ncurses key codes for the keys
// it recognised) into the codes the PC keyboard BIOS gives: ASCII for ordinary keys, 0 followed by
// the scan code for function, cursor and Alt keys. Alt+letter reaches us as ESC followed at once by
// the letter, so a lone ESC is held back until a short window has passed without a follower.
// Pure: it reads no clock and no terminal; the caller passes the time.
#include <cstdint>
#include <deque>

struct TerminalInput {
  enum class Kind { character, keyCode };
  Kind kind = Kind::character;
  int value = 0;  // a Unicode code point, or an ncurses KEY_ code
};

class KeyDecoder {
 public:
  // A follower later than this after ESC belongs to a new key: the user pressed ESC itself.
  static constexpr int64_t altWindow_ms = 40;

  void feed(TerminalInput input, int64_t now_ms);
  // Time passes without input: a held ESC older than the window becomes key 27.
  void tick(int64_t now_ms);

  bool has_key() const { return !keys_.empty(); }
  int next_key();
  bool escape_pending() const { return escPending_; }
  // When a held ESC turns into key 27 if nothing follows.
  int64_t escape_deadline_ms() const { return escAt_ms_ + altWindow_ms; }

 private:
  void emit_plain(TerminalInput input);

  std::deque<int> keys_;
  bool escPending_ = false;
  int64_t escAt_ms_ = 0;
};

// The PC scan code of Alt with this key (letters either case, digits), or -1.
int alt_scan_code(int ch);
