// SPDX-License-Identifier: GPL-3.0-or-later
// The monitor's dump lines and byte entry.
#include "buffer/buffer_editor.h"
#include "console/hex_text.h"
#include "platform/key_codes.h"

namespace {

// At least five digits, as the address space reaches 1FFFFh.
void print_address(Console& con, uint32_t address) { con.print("%05X  ", address); }

// Builds the whole line before printing it. The hex part takes 49 characters with its "--", then
// come two blanks, 16 characters, LF and NUL: 69 of the 72 in text.
void print_line(const BufferContext& ctx, uint32_t s) {
  Console& con = ctx.console;
  char text[16 * 3 + 16 + 8];
  int n = 0;
  for (int i = 0; i < 16; ++i) {
    hex_byte_to_text(ctx.buffer.buffer_at(s + uint32_t(i)), text + n);
    n += 2;
    if (i == 7) {
      text[n++] = '-';
      text[n++] = '-';
    } else {
      text[n++] = ' ';
    }
  }
  text[n++] = ' ';
  text[n++] = ' ';
  for (int i = 0; i < 16; ++i) {
    const uint8_t b = ctx.buffer.buffer_at(s + uint32_t(i));
    // Bytes outside 20h..7Eh become dots, so no control code or NUL from the buffer can break up
    // the line.
    text[n++] = b >= 0x20 && b <= 0x7e ? char(b) : '.';
  }
  text[n++] = '\n';
  text[n] = '\0';
  print_address(con, s);
  con.put_text_stdout(text);
}
}  // namespace

void dump_buffer_lines(const BufferContext& ctx, uint32_t first, uint32_t last) {
  Console& con = ctx.console;
  con.print("\n");
  if (last >= ctx.buffer.sizeBytes) last = ctx.buffer.sizeBytes - 1;
  // Both ends are rounded down to a line start and the last line is counted in: 105h..184h gives
  // (190h - 100h) / 16 = 9 lines. The subtraction is unsigned, so first must not lie on a later
  // line than the clamped last.
  const uint32_t lines = ((last & ~uint32_t(0xf)) + 16 - (first & ~uint32_t(0xf))) / 16;
  uint32_t s = first & ~uint32_t(0xf);
  for (uint32_t line = 0; line < lines; ++line, s += 16) {
    print_line(ctx, s);
    // key_waiting() comes first so that the dump does not stop for a key. A key other than ESC is
    // used up and the dump goes on.
    if (con.key_waiting() && con.get_key() == keyEsc) break;
  }
}

void enter_buffer_bytes(const BufferContext& ctx, uint32_t a) {
  Console& con = ctx.console;
  // Shows the folded key but returns it as typed.
  const auto echo = [&con]() {
    const int k = con.get_key();
    con.put_char(uint8_t(Console::fold_upper(k)));
    return k;
  };
  con.print("\n");
  print_address(con, a);
  // Stepping past the buffer's last address ends the entry.
  while (a < ctx.buffer.sizeBytes) {
    // A reference into the buffer: each assignment below changes it at once, and there is no undo.
    uint8_t& byte = ctx.buffer.buffer_at(a);
    if (a % 16 == 0 || a % 16 == 8) {
      con.print("\n");
      print_address(con, a);
    }
    char digits[3];
    hex_byte_to_text(byte, digits);
    con.print("%s-", digits);
    const int k1 = echo();
    if (k1 == keyEnter) break;
    if (k1 == ' ') {
      con.print("   ");
      ++a;
      continue;
    }
    const int k2 = echo();
    // The second key has already been read here, so a wrong first key ends the entry only after
    // one more key.
    if (!is_hex_digit(k1)) break;
    if (k2 == keyEnter) {
      // A single digit is a whole value: 7 and CR store 07h.
      byte = hex_digit_value(char(k1));
      break;
    }
    if (k2 == ' ') {
      byte = hex_digit_value(char(k1));
    } else {
      const char pair[3] = {char(k1), char(k2), '\0'};
      uint32_t value = 0;
      hex_text_to_long(pair, value);
      byte = uint8_t(value);
    }
    ++a;
    con.print("  ");
  }
  con.print("\n");
  // The loop is left by break, not return, so this runs even when no byte was changed.
  ctx.checksumStale = true;
}
