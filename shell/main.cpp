// eprog: the interactive programmer program. No arguments; the environment chooses the adapter
// backend (EPROG_ADAPTER), a port trace (EPROG_TRACE) and the buffer tool (EPROG_DEBUGGER).
#include <cstdio>
#include <cstdlib>

#include "platform/abort.h"
#include "platform/ncurses_terminal.h"
#include "console/console.h"
#include "shell/eprog_run.h"
#include "shell/port_backend.h"

int main() {
  // Before the terminal starts: ncurses leaves these signals to handlers that are already set.
  install_abort_signals();

  EprogSettings settings;
  const char* debugger = std::getenv("EPROG_DEBUGGER");
  settings.debuggerCommand = debugger && *debugger ? debugger : "hexedit";

  PortBackend backend;
  std::string error;
  // The real card's ports are opened (and root given up) here, before anything else runs.
  if (!open_port_backend([](const char* name) { return std::getenv(name); }, settings.dataDir, backend, error)) {
    std::fprintf(stderr, "eprog: %s\n", error.c_str());
    return 1;
  }
  for (const std::string& note : backend.notes) std::fprintf(stderr, "eprog: %s\n", note.c_str());
  settings.startNotes = backend.notes;

  EprogExit result;
  {
    NcursesTerminal terminal("eprog");
    Console console(terminal);
    result = run_eprog(console, *backend.ports, settings, backend.selectionHook);
    if (result.screenStays)
      terminal.shutdown_leaving_screen(console.screen());
    else
      terminal.shutdown();
  }
  for (const std::string& note : backend.notes) std::fprintf(stderr, "eprog: %s\n", note.c_str());
  if (!result.message.empty()) std::fprintf(stderr, "%s\n", result.message.c_str());
  // A trace that lost accesses would mislead whoever counts them: said once, after the screen is gone.
  if (!finish_port_trace(backend, error)) {
    std::fprintf(stderr, "eprog: %s\n", error.c_str());
    if (result.status == 0) result.status = 1;
  }
  return result.status;
}
