// SPDX-License-Identifier: GPL-3.0-or-later
#include "shell/eprog_run.h"

#include <csignal>

#include "catalogue/catalogue.h"
#include "platform/abort.h"
#include "shell/main_menu.h"
#include "shell/settings_files.h"
#include "shell/start_notes.h"

void switch_adapter_off(AdapterDriver& driver) {
  clear_abort();
  try {
    driver.adapter_reset();
  } catch (const ProgramAbort&) {
    // A second signal during the reset itself: the reset is what it would do anyway.
  }
}

namespace {
EprogExit run_started(Eprog& e) {
  show_start_notes(e.console, e.settings.startNotes);
  read_setup_file(e);
  e.range = OperationRange{0, familySizes[e.selection.family] - 1, 0};
  e.driver.adapter_set_ports(e.flags.ioBase);
  e.driver.adapter_init();
  hand_selection_to_driver(e);

  if (run_main_loop(e) == LoopEnd::quitWithoutSaving) return {};
  std::string error;
  if (!save_selection_file(e, error)) return {1, "eprog: the selection could not be saved: " + error};
  return {};
}
}  // namespace

EprogExit run_eprog(Console& console, PortIo& ports, const EprogSettings& settings,
                    ChipPlacement* placement) {
  AdapterDriver driver(ports);
  driver.set_holds(settings.holds);
  Eprog e(console, driver);
  e.settings = settings;
  e.chipPlacement = placement;

  load_selection_file(e);
  std::string error;
  if (!allocate_memory_buffer(e.buffer, e.selection.bufferSize, error))
    return {1, "eprog: cannot allocate the memory buffer: " + error};
  MemoryBufferOwner owner(e.buffer);

  try {
    // However it ended by itself (Q, a new buffer size, Q on the identification screen), the
    // program returns to the shell as DOS did, with the screen unchanged.
    EprogExit end = run_started(e);
    end.screenStays = true;
    return end;
  } catch (const ProgramAbort& abort) {
    // Ctrl-C ends the program as DOS does: no "epp.dat" is written.
    switch_adapter_off(driver);
    return {abort.signal_number ? 128 + abort.signal_number : 130, ""};
  }
}
