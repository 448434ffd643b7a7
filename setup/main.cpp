// SPDX-License-Identifier: GPL-3.0-or-later
// setup: records the adapter's I/O address jumper and the PC's type and speed in "SETUP.DAT" in
// the current directory.
#include "platform/abort.h"
#include "platform/ncurses_terminal.h"
#include "platform/terminal_input_check.h"
#include "setup/setup_program.h"
#include "console/console.h"

int main() {
  if (const int refused = refuse_unless_input_is_terminal("setup")) return refused;
  install_abort_signals();
  NcursesTerminal terminal("setup");
  Console console(terminal);
  try {
    const int status = setup_program(console, ".");
    // The values just written stay on the screen, the shell's next line below them.
    terminal.shutdown_leaving_screen(console.screen());
    return status;
  } catch (const ProgramAbort& abort) {
    // Ctrl-C or a signal: the file stays as it was.
    terminal.shutdown();
    return abort.signal_number ? 128 + abort.signal_number : 130;
  }
}
