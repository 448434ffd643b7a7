// SPDX-License-Identifier: GPL-3.0-or-later
// The monitor's command loop and its command line parser.
#include "buffer/buffer_editor.h"

#include "buffer/buffer_commands.h"
#include "console/hex_text.h"

namespace {
constexpr int commandLineChars = 39;  // the DOS input block holds 40 with the closing CR

// Texts for DOS function 09h, each ending in "$". "\n\r" is the monitor's own LF CR order.
constexpr const char* helpTexts[] = {
    "\n\rCommand syntax\n\r$",
    "Dump memory     : D[start address[,end endress]]\n\r$",
    "Enter           : E{start address}\n\r$",
    "Quit to MENU    : Q\n\rHelp command    : H or ?\n\r\n$",
    "  Note: { ... } : Contain must be specified.\n\r$",
    "        [ ... ] : Contain optional.\n\r$",
    "  Address limit : 131072 (1FFFF Hex)\n\r$",
};
constexpr const char* entryHelpLast = "\tComma(,) may be replaced by blank, dot or TAB\n\r\n\r$";
constexpr const char* helpLast = "\tComma(,) may be replaced by blank, dot or TAB$";
constexpr const char* errorText = "\n\rError. Use H or ? to get command syntax$";
constexpr const char* lineEnd = "\n\r$";

void print_help(Console& con, const char* last) {
  for (const char* text : helpTexts) con.print_dollar(text);
  con.print_dollar(last);
}

bool is_blank(char c) { return c == ' ' || c == '\t'; }
bool is_end(char c) { return c == '\0' || c == '\r'; }

const char* skip_blanks(const char* p) {
  while (is_blank(*p)) ++p;
  return p;
}

// Digits shift in from the right, so that only the last eight count; no digit gives 0.
const char* take_address(const char* p, uint32_t& value) {
  value = 0;
  for (; is_hex_digit(*p); ++p) value = (value << 4) | hex_digit_value(*p);
  return p;
}

char first_letter(const char* line) { return *skip_blanks(line); }
}  // namespace

int16_t parse_edit_line(const char* line, char& letter, uint32_t& first, uint32_t& second) {
  const char* p = skip_blanks(line);
  if (is_end(*p)) return 0;
  letter = *p++;
  if (is_end(*p)) return 1;
  p = skip_blanks(p);
  if (is_end(*p)) return 1;
  p = take_address(p, first);
  if (is_end(*p)) return 2;
  if (!is_blank(*p) && *p != '.' && *p != ',') return -1;
  p = skip_blanks(p + 1);
  if (is_end(*p)) return 2;
  p = take_address(p, second);
  if (second < first) return -1;
  p = skip_blanks(p);
  return is_end(*p) ? 3 : -1;
}

void buffer_editor_command(const BufferContext& ctx) {
  Console& con = ctx.console;
  con.clear_window(0, 0, 24, 79);
  con.set_cursor(0, 0);
  print_help(con, entryHelpLast);
  // Within a 64 KiB buffer the upper half of the address space does not exist.
  const uint32_t limit = ctx.buffer.sizeBytes < editAddressLimit ? ctx.buffer.sizeBytes : editAddressLimit;
  uint32_t nextDumpAddress = 0;
  uint32_t first = 0;
  uint32_t second = 0;
  char letter = 0;
  bool quit = false;
  while (!quit) {
    con.put_char('-');
    char line[commandLineChars + 1];
    const int typed = con.dos_read_line(line, commandLineChars);
    if (!(typed >= 3 && Console::fold_upper(first_letter(line)) == 'N')) {
      int16_t r = parse_edit_line(line, letter, first, second);
      if (first >= limit) {
        r = -1;
        first = 0;
      }
      if (second >= limit) {
        r = -1;
        second = 0;
      }
      if (r == 3 && first >= second) {
        r = -1;
        first = 0;
        second = 0;
      }
      bool error = r < 0;
      if (r > 0) {
        switch (Console::fold_upper(letter)) {
          case '?':
          case 'H':
            print_help(con, helpLast);
            break;
          case 'D':
            if (r == 1) {
              dump_buffer_lines(ctx, nextDumpAddress, nextDumpAddress + 0x7f);
              nextDumpAddress += 0x80;
            } else if (r == 2) {
              dump_buffer_lines(ctx, first, first + 0x7f);
              nextDumpAddress = first + 0x80;
            } else {
              dump_buffer_lines(ctx, first, second);
              nextDumpAddress = second + 1;
            }
            break;
          case 'E':
            if (r == 2)
              enter_buffer_bytes(ctx, first);
            else
              error = true;
            break;
          case 'Q':
            quit = true;
            break;
          default:
            error = true;
            break;
        }
      }
      // A bare D past the top of the address space goes on at the bottom.
      if (nextDumpAddress >= limit) nextDumpAddress -= limit;
      if (error) con.print_dollar(errorText);
    }
    con.print_dollar(lineEnd);
  }
}
