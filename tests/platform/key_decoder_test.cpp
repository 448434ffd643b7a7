// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/key_decoder.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

// Must come before curses.h, which declares its wide-character functions only when this is set.
#define NCURSES_WIDECHAR 1
#include <curses.h>

namespace {
using Kind = TerminalInput::Kind;

// The kind has to travel with the number because the two ranges overlap: KEY_UP is 259, which is
// also the character U+0103.
TerminalInput ch(int c) { return {Kind::character, c}; }
TerminalInput code(int c) { return {Kind::keyCode, c}; }

// Feeds the inputs at the given times and collects the DOS codes, letting time run out at the end.
std::vector<int> decode(const std::vector<std::pair<TerminalInput, int64_t>>& inputs) {
  KeyDecoder d;
  int64_t last = 0;
  for (const auto& [input, at] : inputs) {
    d.feed(input, at);
    last = at;
  }
  // One millisecond past the window, counted from the last input, so an ESC still held back comes
  // out as a key and is not missing from the result.
  d.tick(last + KeyDecoder::altWindow_ms + 1);
  std::vector<int> out;
  while (d.has_key()) out.push_back(d.next_key());
  return out;
}

std::vector<int> decode_one(TerminalInput input) { return decode({{input, 1000}}); }

// The bytes of each piece arrive at the piece's time, as the terminal sends them.
std::vector<int> decode_bytes(const std::vector<std::pair<std::string, int64_t>>& pieces) {
  std::vector<std::pair<TerminalInput, int64_t>> inputs;
  // The bytes of one piece share one time, so no window can run out between them. The cast keeps
  // bytes from 80h up positive where char is signed.
  for (const auto& [bytes, at] : pieces)
    for (const char b : bytes) inputs.push_back({{Kind::byte, uint8_t(b)}, at});
  return decode(inputs);
}

TEST(KeyDecoder, SingleInputs) {
  using V = std::vector<int>;
  // Keys without a character give two codes, 0 and then a scan code, as KEY_UP gives 0, 72. An
  // empty list means that the input yields no key at all, as for the mouse or a character outside
  // code page 437.
  const struct {
    TerminalInput input;
    V dos;
  } cases[] = {
      {ch('a'), {'a'}},           {ch('Z'), {'Z'}},           {ch(' '), {' '}},
      {ch('\r'), {13}},           {ch('\n'), {13}},           {code(KEY_ENTER), {13}},
      {ch(127), {8}},             {ch(8), {8}},               {code(KEY_BACKSPACE), {8}},
      {ch('\t'), {9}},            {ch(1), {1}},               {code(KEY_F(1)), {0, 59}},
      {code(KEY_F(10)), {0, 68}}, {code(KEY_F(11)), {0, 0x85}}, {code(KEY_F(13)), {0, 0x54}},
      {code(KEY_UP), {0, 72}},    {code(KEY_DOWN), {0, 80}},  {code(KEY_LEFT), {0, 75}},
      {code(KEY_RIGHT), {0, 77}}, {code(KEY_HOME), {0, 71}},  {code(KEY_END), {0, 79}},
      {code(KEY_PPAGE), {0, 73}}, {code(KEY_NPAGE), {0, 81}}, {code(KEY_IC), {0, 82}},
      {code(KEY_DC), {0, 83}},    {code(KEY_MOUSE), {}},      {ch(0x00e9), {0x82}},
      {ch(0x2500), {0xc4}},       {ch(0x20ac), {}},           {ch(27), {27}},
  };
  for (const auto& c : cases)
    EXPECT_EQ(decode_one(c.input), c.dos) << (c.input.kind == Kind::keyCode ? "key code " : "char ") << c.input.value;
}

TEST(KeyDecoder, EscapeFollowedAtOnceIsAnAltKey) {
  using V = std::vector<int>;
  EXPECT_EQ(decode({{ch(27), 100}, {ch('x'), 105}}), (V{0, 0x2d}));
  EXPECT_EQ(decode({{ch(27), 100}, {ch('Q'), 100}}), (V{0, 0x10}));
  // The digits follow the order of the keyboard, where 0 comes after 9: 78h for '1' and nine
  // further on, 81h, for '0'.
  EXPECT_EQ(decode({{ch(27), 100}, {ch('1'), 100}}), (V{0, 0x78}));
  EXPECT_EQ(decode({{ch(27), 100}, {ch('0'), 100}}), (V{0, 0x81}));
  EXPECT_EQ(decode({{ch(27), 100}, {ch('x'), 100 + KeyDecoder::altWindow_ms + 1}}), (V{27, 'x'}))
      << "a letter typed after the window is a key of its own";
  // ESC, Enter and key codes form no Alt key. The held ESC comes out first and the second key
  // follows unchanged, so the order of typing is kept.
  EXPECT_EQ(decode({{ch(27), 100}, {ch(27), 101}}), (V{27, 27}));
  EXPECT_EQ(decode({{ch(27), 100}, {ch('\r'), 101}}), (V{27, 13}));
  EXPECT_EQ(decode({{ch(27), 100}, {code(KEY_UP), 101}}), (V{27, 0, 72}));
}

TEST(KeyDecoder, LoneEscapeWaitsForTheWindow) {
  KeyDecoder d;
  d.feed(ch(27), 500);
  // The window includes its last millisecond: at exactly the deadline the ESC is still pending,
  // and one millisecond later it is a key.
  d.tick(500 + KeyDecoder::altWindow_ms);
  EXPECT_FALSE(d.has_key());
  EXPECT_TRUE(d.escape_pending());
  EXPECT_EQ(d.escape_deadline_ms(), 500 + KeyDecoder::altWindow_ms);
  d.tick(500 + KeyDecoder::altWindow_ms + 1);
  ASSERT_TRUE(d.has_key());
  EXPECT_EQ(d.next_key(), 27);
  EXPECT_FALSE(d.escape_pending());
}

TEST(KeyDecoder, AltScanCodesFollowTheKeyboardRows) {
  const char* rows[] = {"qwertyuiop", "asdfghjkl", "zxcvbnm"};
  // Scan codes run on without a gap within a row, so the first one is enough: 'e' is the third key
  // of the top row, 10h + 2 = 12h.
  const int firsts[] = {0x10, 0x1e, 0x2c};
  for (int r = 0; r < 3; ++r)
    for (int i = 0; rows[r][i]; ++i) EXPECT_EQ(alt_scan_code(rows[r][i]), firsts[r] + i) << rows[r][i];
  EXPECT_EQ(alt_scan_code('-'), -1);
}
// What the terminal sends of its own accord (paste marks, mouse reports, answers to a query that
// text from a file made it send) is no key; what a person types around it still is.
TEST(KeyDecoder, SequencesTheTerminalSendsAreDroppedWhole) {
  using V = std::vector<int>;
  constexpr int64_t late = 100 + KeyDecoder::altWindow_ms + 1;
  // A sequence that stops after its parameters have begun is dropped, but ESC with only '[' or 'O'
  // behind it could have been typed and is handed out as keys. The text after a sequence shows
  // where it ended: in "\x1bOx2" the 'x' belongs to it and the '2' is a key.
  const struct {
    const char* what;
    std::vector<std::pair<std::string, int64_t>> pieces;
    V keys;
  } cases[] = {
      {"paste marks", {{"\x1b[200~ab\x1b[201~", 100}}, {'a', 'b'}},
      {"SGR mouse report", {{"\x1b[<0;10;20M", 100}}, {}},
      {"unknown final byte", {{"\x1b[99x", 100}}, {}},
      {"device attributes answer", {{"\x1b[?62;22c1", 100}}, {'1'}},
      {"intermediate byte", {{"\x1b[1 q", 100}}, {}},
      {"SS3", {{"\x1bOx2", 100}}, {'2'}},
      {"C1 CSI in UTF-8", {{"\xc2\x9b" "200~3", 100}}, {'3'}},
      {"sequence in pieces within the window", {{"\x1b[20", 100}, {"0~4", 130}}, {'4'}},
      {"sequence cut short", {{"\x1b[20", 100}, {"5", late}}, {'5'}},
      {"control inside a sequence", {{"\x1b[2\r", 100}}, {13}},
      {"ESC then a sequence", {{"\x1b\x1b[c", 100}}, {27}},
      {"lone ESC", {{"\x1b", 100}}, {27}},
      {"Alt+letter", {{"\x1bx", 100}}, {0, 0x2d}},
      {"ESC [ typed", {{"\x1b[", 100}}, {27, '['}},
      {"Alt+O typed", {{"\x1bO", 100}}, {0, 0x18}},
      {"ESC, then [ typed later", {{"\x1b", 100}, {"[A", late}}, {27, '[', 'A'}},
  };
  for (const auto& c : cases) EXPECT_EQ(decode_bytes(c.pieces), c.keys) << c.what;
}

TEST(KeyDecoder, Utf8BytesBecomeCodePage437AndBadBytesAreDroppedAlone) {
  using V = std::vector<int>;
  // A broken sequence must not swallow what follows: in C3 C3 A9 the first C3 is dropped and the
  // second starts the character that becomes 82h. Literals are split where the next letter is a
  // hex digit, since "\xc3A" would be read as one escape.
  const struct {
    const char* bytes;
    V keys;
  } cases[] = {
      {"X\xffYZ", {'X', 'Y', 'Z'}},
      {"\xc3\xa9", {0x82}},
      {"\xe2\x94\x80", {0xc4}},
      {"\xc3" "A", {'A'}},
      {"\x80" "B", {'B'}},
      {"\xc3\xc3\xa9", {0x82}},
      {"\xe0\x80\xaf" "C", {'C'}},      // overlong "/"
      {"\xed\xa0\x80" "D", {'D'}},      // a surrogate
      {"\xf4\x90\x80\x80" "E", {'E'}},  // beyond 10FFFFh
      {"\xe2\x82\xac" "F", {'F'}},      // no code page 437 glyph
      {"\x1b\xc3\xa9", {27, 0x82}},
  };
  for (const auto& c : cases) EXPECT_EQ(decode_bytes({{c.bytes, 100}}), c.keys) << testing::PrintToString(c.bytes);
}
}  // namespace
