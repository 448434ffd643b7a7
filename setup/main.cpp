// SPDX-License-Identifier: GPL-3.0-or-later
// setup (installed as eprog-setup): records the adapter's I/O address jumper and the PC's type and
// speed in "SETUP.DAT" in the current directory. Takes no arguments besides --help and --version.
#include <CLI/CLI.hpp>

#include "platform/abort.h"
#include "platform/ncurses_terminal.h"
#include "platform/terminal_input_check.h"
#include "setup/setup_program.h"
#include "console/console.h"

namespace {

// -1 when the menus are to run; otherwise the status to end with: 0 after --help or --version,
// 2 for anything else typed.
int options_status(int argc, char** argv) {
  try {
    CLI::App app("Records the adapter card's I/O address jumper and the PC's type and speed in SETUP.DAT "
                 "(in the current folder), through its menus.",
                 "eprog-setup");
    app.set_version_flag("--version", "eprog-setup " EPROG_VERSION);
    try {
      app.parse(argc, argv);
    } catch (const CLI::ParseError& e) {
      return app.exit(e) == static_cast<int>(CLI::ExitCodes::Success) ? 0 : 2;
    }
    return -1;
  } catch (...) {
    return 2;
  }
}

}  // namespace

int main(int argc, char** argv) {
  if (const int status = options_status(argc, argv); status >= 0) return status;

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
