// SPDX-License-Identifier: GPL-3.0-or-later
// The DISPLAY & EDIT command line parser on any line, against a reference that follows the
// monitor's grammar step by step: blanks and TABs skipped, a command letter, an address of hex
// digits (the last eight count, none gives 0), one separator (blank, TAB, "." or ","), more
// blanks, a second address not below the first, nothing after it. An address that is not on the
// line must keep the value the caller had in it.
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <memory>

#include "buffer/buffer_editor.h"

namespace {
struct Parsed {
  int16_t result = 0;
  char letter = '?';
  uint32_t first = 0;
  uint32_t second = 0;
};

bool blank(char c) { return c == ' ' || c == '\t'; }
bool end(char c) { return c == '\0' || c == '\r'; }

int digit(char c) {
  if (c >= '0' && c <= '9') return c - '0';
  if (c >= 'a' && c <= 'f') return c - 'a' + 10;
  if (c >= 'A' && c <= 'F') return c - 'A' + 10;
  return -1;
}

size_t address(const char* line, size_t i, uint32_t& value) {
  value = 0;
  for (; digit(line[i]) >= 0; ++i) value = value * 16 + uint32_t(digit(line[i]));
  return i;
}

Parsed reference(const char* line, Parsed p) {
  size_t i = 0;
  while (blank(line[i])) ++i;
  if (end(line[i])) return p.result = 0, p;
  p.letter = line[i++];
  if (end(line[i])) return p.result = 1, p;
  while (blank(line[i])) ++i;
  if (end(line[i])) return p.result = 1, p;
  i = address(line, i, p.first);
  if (end(line[i])) return p.result = 2, p;
  if (!blank(line[i]) && line[i] != '.' && line[i] != ',') return p.result = -1, p;
  ++i;
  while (blank(line[i])) ++i;
  if (end(line[i])) return p.result = 2, p;
  i = address(line, i, p.second);
  if (p.second < p.first) return p.result = -1, p;
  while (blank(line[i])) ++i;
  p.result = end(line[i]) ? 3 : -1;
  return p;
}
}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  // Exactly the line and its NUL on the heap: a scan past the end is a sanitizer report.
  const std::unique_ptr<char[]> line(new char[size + 1]);
  std::memcpy(line.get(), data, size);
  line[size] = '\0';

  const Parsed untouched{0, '?', 0x5a5a5a5a, 0xa5a5a5a5};
  Parsed got = untouched;
  got.result = parse_edit_line(line.get(), got.letter, got.first, got.second);
  const Parsed want = reference(line.get(), untouched);

  if (got.result != want.result) std::abort();
  if (got.result >= 1 && got.letter != want.letter) std::abort();
  // Where the line had the address, it must be read; where it had none, kept.
  if (got.result >= 2 && got.first != want.first) std::abort();
  if ((got.result == 0 || got.result == 1) && got.first != untouched.first) std::abort();
  if (got.result == 3 && got.second != want.second) std::abort();
  if (got.result >= 0 && got.result <= 2 && got.second != untouched.second) std::abort();
  return 0;
}
