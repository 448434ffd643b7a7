// SPDX-License-Identifier: GPL-3.0-or-later
#include "shell/menu_program.h"

#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include "platform/abort.h"
#include "platform/ncurses_terminal.h"
#include "platform/terminal_input_check.h"
#include "platform/visible_text.h"
#include "console/console.h"
#include "shell/eprog_run.h"
#include "shell/hold_settings.h"
#include "shell/port_backend.h"

namespace {
// Names and lines from files reach the real terminal here: never raw.
void print_notes(const std::vector<std::string>& notes) {
  for (const std::string& note : notes) std::fprintf(stderr, "eprog: %s\n", visible_text(note).c_str());
}
}  // namespace

int run_menu_program() {
  EprogSettings settings;
  std::string error;
  const EnvLookup env = [](const char* name) { return std::getenv(name); };
  // A hold the parts cannot live with is refused before anything reaches the card, and before
  // the terminal is asked for, so that a script sees the setting it got wrong first.
  if (!holds_from_environment(env, settings.holds, error)) {
    std::fprintf(stderr, "eprog: %s\n", error.c_str());
    return 2;
  }
  if (const int refused = refuse_unless_input_is_terminal("eprog")) return refused;
  // Before the terminal starts: ncurses leaves these signals to handlers that are already set.
  install_abort_signals();

  // Unset or blank: DEBUG starts its own default tool.
  if (const char* debugger = std::getenv("EPROG_DEBUGGER")) settings.debuggerCommand = debugger;

  PortBackend backend;
  // The real card's ports are opened (and root given up) here, before anything else runs.
  if (!open_port_backend(env, settings.dataDir, backend, error)) {
    std::fprintf(stderr, "eprog: %s\n", visible_text(error).c_str());
    return backend_failure_status(backend.failure, 1);
  }
  print_notes(backend.notes);
  settings.startNotes = backend.notes;

  EprogExit result;
  {
    NcursesTerminal terminal("eprog");
    Console console(terminal);
    result = run_eprog(console, *backend.ports, settings, backend.placement);
    if (result.screenStays)
      terminal.shutdown_leaving_screen(console.screen());
    else
      terminal.shutdown();
  }
  print_notes(backend.notes);
  if (!result.message.empty()) std::fprintf(stderr, "%s\n", visible_text(result.message).c_str());
  // A trace that lost accesses would mislead whoever counts them: said once, after the screen is gone.
  if (!finish_port_trace(backend, error)) {
    std::fprintf(stderr, "eprog: %s\n", visible_text(error).c_str());
    if (result.status == 0) result.status = 1;
  }
  // The simulated chips are saved last; a chip that could not be saved is lost work.
  const std::vector<std::string> lost = backend.finish ? backend.finish() : std::vector<std::string>();
  print_notes(lost);
  if (!lost.empty() && result.status == 0) result.status = 1;
  return result.status;
}
