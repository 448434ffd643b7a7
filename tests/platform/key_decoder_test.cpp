#include "platform/key_decoder.h"

#include <gtest/gtest.h>

#include <vector>

#define NCURSES_WIDECHAR 1
#include <curses.h>

namespace {
using Kind = TerminalInput::Kind;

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
  d.tick(last + KeyDecoder::altWindow_ms + 1);
  std::vector<int> out;
  while (d.has_key()) out.push_back(d.next_key());
  return out;
}

std::vector<int> decode_one(TerminalInput input) { return decode({{input, 1000}}); }

TEST(KeyDecoder, SingleInputs) {
  using V = std::vector<int>;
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
  EXPECT_EQ(decode({{ch(27), 100}, {ch('1'), 100}}), (V{0, 0x78}));
  EXPECT_EQ(decode({{ch(27), 100}, {ch('0'), 100}}), (V{0, 0x81}));
  EXPECT_EQ(decode({{ch(27), 100}, {ch('x'), 100 + KeyDecoder::altWindow_ms + 1}}), (V{27, 'x'}))
      << "a letter typed after the window is a key of its own";
  EXPECT_EQ(decode({{ch(27), 100}, {ch(27), 101}}), (V{27, 27}));
  EXPECT_EQ(decode({{ch(27), 100}, {ch('\r'), 101}}), (V{27, 13}));
  EXPECT_EQ(decode({{ch(27), 100}, {code(KEY_UP), 101}}), (V{27, 0, 72}));
}

TEST(KeyDecoder, LoneEscapeWaitsForTheWindow) {
  KeyDecoder d;
  d.feed(ch(27), 500);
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
  const int firsts[] = {0x10, 0x1e, 0x2c};
  for (int r = 0; r < 3; ++r)
    for (int i = 0; rows[r][i]; ++i) EXPECT_EQ(alt_scan_code(rows[r][i]), firsts[r] + i) << rows[r][i];
  EXPECT_EQ(alt_scan_code('-'), -1);
}
}  // namespace
