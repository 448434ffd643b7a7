// SPDX-License-Identifier: GPL-3.0-or-later
// The prompt sequence that LOAD and SAVE share: a file name, then hexadecimal buffer addresses,
// each asked again until it is acceptable or the user gives ESC.
#include "console/hex_text.h"
#include "buffer/load_save.h"
#include "platform/key_codes.h"

namespace {
constexpr int addressInputSize = 6;  // at most 5 hex digits

// True with the name filled in, false on ESC.
bool ask_file_name(Console& con, const char* prompt, char (&name)[imageNameSize]) {
  for (;;) {
    con.clear_window(6, 41, 16, 78);
    con.put_text_at(6, 41, prompt);
    con.put_text_at(10, 41, " <ESC> back to main menu.");
    con.set_cursor(7, 41);
    con.input_line(name, imageNameSize);
    if (name[0] == keyEsc) return false;
    if (name[0] != '\0') return true;
  }
}

// Asks at prompt_row (input one row below) until accept(value) holds; a refused value shows
// error at error_row with two beeps and a pause. True with value set, false on ESC.
template <typename Accept>
bool ask_address(Console& con, int clear_from, int prompt_row, const char* prompt, int error_row,
                     const char* error, uint32_t& value, Accept accept) {
  for (;;) {
    con.clear_window(clear_from, 41, 16, 78);
    con.put_text_at(prompt_row, 41, prompt);
    char text[addressInputSize];
    con.set_cursor(prompt_row + 1, 41);
    con.input_line(text, addressInputSize);
    if (text[0] == keyEsc) return false;
    if (text[0] == '\0') continue;
    if (hex_text_to_long(text, value) && accept(value)) return true;
    con.put_text_at(error_row, 41, error);
    con.beep_twice();
    con.delay_loop(200);
  }
}

bool ask_start(const BufferContext& ctx, uint32_t& start) {
  const uint32_t size = ctx.buffer.sizeBytes;
  return ask_address(ctx.console, 8, 8, "Enter buffer starting address :", 10, "Out of range ?", start,
                     [size](uint32_t v) { return v < size; });
}
}  // namespace

bool ask_load_target(const BufferContext& ctx, char (&name)[imageNameSize], uint32_t& start) {
  return ask_file_name(ctx.console, "Enter file name to be loaded :", name) && ask_start(ctx, start);
}

bool ask_save_range(const BufferContext& ctx, char (&name)[imageNameSize], uint32_t& start, uint32_t& end) {
  if (!ask_file_name(ctx.console, "Enter file name to be saved :", name)) return false;
  if (!ask_start(ctx, start)) return false;
  const uint32_t size = ctx.buffer.sizeBytes;
  const uint32_t first = start;
  return ask_address(ctx.console, 10, 10, "Enter buffer end address :", 12, "Range error ?", end,
                     [size, first](uint32_t v) { return v < size && v >= first; });
}
