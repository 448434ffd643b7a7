// SPDX-License-Identifier: GPL-3.0-or-later
#include "shell/eprog_run.h"

#include <csignal>

#include "catalogue/catalogue.h"
#include "platform/abort.h"
#include "platform/visible_text.h"
#include "shell/main_menu.h"
#include "shell/settings_files.h"

void switch_adapter_off(AdapterDriver& driver) {
  clear_abort();
  try {
    driver.adapter_reset();
  } catch (const ProgramAbort&) {
    // A second signal during the reset itself: the reset is what it would do anyway.
  }
}

namespace {
// A notice the user must have seen before working, such as chips that will not be kept: shown on
// the PC screen, wrapped at its width, until a key is pressed.
void show_start_notices(Eprog& e) {
  Console& con = e.console;
  for (const std::string& notice : e.settings.startNotices) {
    con.clear_window(0, 0, 24, 79);
    const std::string text = visible_text(notice);
    int row = 8;
    for (size_t at = 0; at < text.size() && row < 18; at += 78, ++row) {
      con.set_cursor(row, 1);
      con.put_text(text.substr(at, 78).c_str());
    }
    con.set_cursor(20, 1);
    con.put_text("Press any key to continue.");
    con.get_key();
  }
}

EprogExit run_started(Eprog& e) {
  show_start_notices(e);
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
