// SPDX-License-Identifier: GPL-3.0-or-later
// The key decoder on any terminal input: bytes, ncurses key codes and the time between them.
//
// Input: pairs of bytes. In the first, bit 7 set makes the second an ncurses key code (KEY_MIN +
// its value) instead of a terminal byte; bits 0-6 are the milliseconds since the input before.
//
// Checked: no crash and no sanitizer report; every key is a byte (0-255), and without a NUL in
// the input every 0 is followed by the scan code it announces; the keys stay within two per input;
// once the Alt window has passed nothing is held; and whatever came before, a letter typed after a
// pause comes out as that letter, so that no input leaves the decoder swallowing keys.
#include <cstdint>
#include <cstdlib>
#include <vector>

#define NCURSES_WIDECHAR 1
#include <curses.h>

#include "platform/key_decoder.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  KeyDecoder decoder;
  std::vector<int> keys;
  const auto drain = [&] {
    while (decoder.has_key()) keys.push_back(decoder.next_key());
  };
  int64_t now = 1000;
  bool nul = false;
  size_t inputs = 0;
  for (size_t i = 0; i + 1 < size; i += 2, ++inputs) {
    now += data[i] & 0x7f;
    if (data[i] & 0x80) {
      decoder.feed(TerminalInput{TerminalInput::Kind::keyCode, KEY_MIN + data[i + 1]}, now);
    } else {
      nul = nul || data[i + 1] == 0;
      decoder.feed(TerminalInput{TerminalInput::Kind::byte, data[i + 1]}, now);
    }
    drain();
  }
  now += KeyDecoder::altWindow_ms + 1;
  decoder.tick(now);
  drain();
  if (decoder.escape_pending()) std::abort();
  if (keys.size() > 2 * inputs + 2) std::abort();
  for (size_t k = 0; k < keys.size(); ++k) {
    if (keys[k] < 0 || keys[k] > 0xff) std::abort();
    if (!nul && keys[k] == 0) {
      if (k + 1 == keys.size() || keys[k + 1] == 0) std::abort();
      ++k;
    }
  }
  decoder.feed(TerminalInput{TerminalInput::Kind::byte, 'Z'}, now + 1000);
  decoder.tick(now + 2000);
  if (!decoder.has_key() || decoder.next_key() != 'Z' || decoder.has_key()) std::abort();
  return 0;
}
