// SPDX-License-Identifier: GPL-3.0-or-later
// The two readers of "SETUP.DAT" on any file: eprog's (io_base_from_setup_record and the file
// path behind read_io_base) and setup's record reader, followed by setup's menu on the keys that
// follow the file in the input.
//
// Input: byte 0 is the file's length (0..39; 40 and above: no file at all), then the file's bytes,
// then the keys.
//
// The two programs must agree about every file whose byte 0 is a jumper digit; setup shows and
// saves a damaged digit as 1, and writes back exactly 16 bytes with bytes 2-15 as it found them.
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

#include "fuzz_support.h"
#include "platform/abort.h"
#include "setup/setup_program.h"
#include "console/console.h"
#include "shell/settings_files.h"

namespace {
bool is_digit_1_to_8(uint8_t c) { return c >= '1' && c <= '8'; }

void check_eprog_reader(const std::string& file, bool present) {
  const uint16_t base = io_base_from_setup_record(file);
  const bool valid = !file.empty() && is_digit_1_to_8(uint8_t(file[0]));
  if (base != (valid ? 0x200 + 0x20 * (file[0] - '1') : 0)) std::abort();
  const uint16_t fromFile = read_io_base(scratch_dir().path());
  if (fromFile != (present && valid ? base : 0x280)) std::abort();
}

// Setup's screen row 10 names the I/O address it read: the same as eprog's for a jumper digit.
void check_setup_shows(const TextScreen& screen, const std::string& file) {
  const bool valid = !file.empty() && is_digit_1_to_8(uint8_t(file[0]));
  char expected[8];
  std::snprintf(expected, sizeof expected, "%03XH", valid ? 0x200 + 0x20 * (file[0] - '1') : 0x200);
  if (screen.row_bytes(10).compare(46, 4, expected) != 0) std::abort();
}

void check_written(const std::string& written, const std::string& file, bool present) {
  if (written.size() != size_t(setupRecordSize)) std::abort();
  if (!is_digit_1_to_8(uint8_t(written[0])) || !is_digit_1_to_8(uint8_t(written[1]))) std::abort();
  for (size_t i = 2; i < size_t(setupRecordSize); ++i) {
    const char expected = present && i < file.size() ? file[i] : '\0';
    if (written[i] != expected) std::abort();
  }
}
}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (size == 0) return 0;
  const TempDir& dir = scratch_dir();
  const size_t wanted = data[0];
  const bool present = wanted < 40;
  const size_t length = present ? std::min(wanted, size - 1) : 0;
  const std::string file(reinterpret_cast<const char*>(data + 1), length);
  std::remove(dir.file("SETUP.DAT").c_str());
  if (present) dir.write("SETUP.DAT", file);

  check_eprog_reader(file, present);

  ScriptedTerminal terminal;
  terminal.then([&](const TextScreen& s) { check_setup_shows(s, file); });
  queue_checked_keys(terminal, data + 1 + length, size - 1 - length);
  // One ESC may go to a sub-menu's key wait; the second leaves the menu.
  terminal.esc().esc();
  Console console(terminal);
  try {
    if (setup_program(console, dir.path()) != 0) std::abort();
  } catch (const ProgramAbort&) {
    std::abort();
  }
  check_screen(console.screen());
  check_written(dir.read("SETUP.DAT"), file, present);
  return 0;
}
