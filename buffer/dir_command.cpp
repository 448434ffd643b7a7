// SPDX-License-Identifier: GPL-3.0-or-later
// DIR: directory listings on the scrolling screen, as often as wanted. The typed text goes to the
// program's own DOS-style listing, never to a command interpreter.
#include "buffer/buffer_commands.h"
#include "platform/dos_dir.h"
#include "platform/key_codes.h"

namespace {
constexpr int dirInputSize = 64;  // at most 63 characters
}  // namespace

void dir_command(const BufferContext& ctx) {
  Console& con = ctx.console;
  con.clear_window(0, 0, 24, 79);
  con.set_cursor(0, 0);
  con.print("DIR command format is :\n");
  con.print("     [d:][path][filename][.ext][/P][/W]\n");
  con.print("  or press <ESC> to return to main menu\n");
  const DirOutput out{
      [&con](const std::string& text) { con.put_text_stdout(text.c_str()); },
      [&con]() { con.get_key(); },
  };
  for (;;) {
    con.print("\n");
    con.put_text("-");
    char text[dirInputSize];
    con.input_line(text, dirInputSize);
    con.print("\n");
    if (text[0] == keyEsc) return;
    dos_dir(text, out);
  }
}
