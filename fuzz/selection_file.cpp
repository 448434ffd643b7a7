// SPDX-License-Identifier: GPL-3.0-or-later
// The "epp.dat" reader on any bytes: every index stays inside its table, every text is a
// NUL-terminated field of at most 19 characters, and what it reads survives being written back
// and read again unchanged (the file eprog writes on quitting restores the same selection).
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <string>

#include "catalogue/catalogue.h"
#include "catalogue/selection.h"
#include "shell/settings_files.h"

namespace {
void check_text(const char (&text)[selectionTextSize]) {
  if (std::memchr(text, '\0', selectionTextSize) == nullptr) std::abort();
}

void check_field(uint16_t index, int count, const char (&text)[selectionTextSize]) {
  check_text(text);
  if (index >= count) std::abort();
}

bool same(const Selection& a, const Selection& b) {
  const auto eq = [](const char* x, const char* y) { return std::strcmp(x, y) == 0; };
  return a.manufacturer == b.manufacturer && eq(a.manufacturerText, b.manufacturerText) && eq(a.type, b.type) &&
         a.family == b.family && eq(a.familyText, b.familyText) && a.vpp == b.vpp && eq(a.vppText, b.vppText) &&
         a.gang == b.gang && eq(a.gangText, b.gangText) && a.algorithm == b.algorithm &&
         eq(a.algorithmText, b.algorithmText) && a.vcc == b.vcc && eq(a.vccText, b.vccText) &&
         a.bufferSize == b.bufferSize && eq(a.bufferSizeText, b.bufferSizeText) && a.typeSelected == b.typeSelected;
}
}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  Selection first;
  parse_selection_text(first, std::string(reinterpret_cast<const char*>(data), size));
  check_field(first.manufacturer, manufacturerCount, first.manufacturerText);
  check_text(first.type);
  check_field(first.family, familyCount, first.familyText);
  check_field(first.vpp, vppCount, first.vppText);
  check_field(first.gang, gangCount, first.gangText);
  check_field(first.algorithm, algorithmCount, first.algorithmText);
  check_field(first.vcc, vccCount, first.vccText);
  check_field(first.bufferSize, bufferSizeCount, first.bufferSizeText);

  Selection again;
  parse_selection_text(again, format_selection_text(first));
  if (!same(first, again)) std::abort();
  return 0;
}
