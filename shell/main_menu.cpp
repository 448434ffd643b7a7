// SPDX-License-Identifier: GPL-3.0-or-later
#include "shell/main_menu.h"

#include <cstring>

#include "adapter/identification.h"
#include "operations/selection_settings.h"
#include "operations/pin_test_menu.h"
#include "buffer/buffer_commands.h"
#include "catalogue/catalogue_menus.h"
#include "catalogue/selected_type.h"
#include "operations/chip_commands.h"
#include "shell/eprog.h"
#include "platform/key_codes.h"

namespace {

// Draws the main screen and runs the program's key loop. A redraw pass puts up the banner, on the
// first pass checks the banner and the adapter, then adds the menu and the status panel. Each key
// then goes through dispatch_key, which runs one command to its end and leaves flags in Eprog that
// tell the next pass what to refresh. After the command the current selection goes to the driver,
// so the next key works with what the menus chose.
constexpr const char* bannerLines[3] = {
    "ZEL     E(E)PROM PROGRAMMER   V1.0",
    "MODEL : ZEL-KOR-8   REL. 1990-06-18",
    "(C) ZEL ELECTRONIC SYSTEMS",
};

// Each step multiplies by 31, adds one byte and wraps at 16 bits: "ZE" gives 90 * 31 + 69 = 2859.
// The three texts run on without a separator, and banner_intact must feed its cells in the same
// order to reach the same sum.
constexpr uint16_t banner_checksum() {
  uint16_t sum = 0;
  for (const char* line : bannerLines)
    for (const char* p = line; *p; ++p) sum = uint16_t(sum * 31 + uint8_t(*p));
  return sum;
}

constexpr const char* mainMenuLines[] = {
    "           MAIN MENU :\n",
    "===================================\n",
    "  1. DIR\n",
    "  2. LOAD OBJ FILE TO MEMORY BUFFER\n",
    "  3. SAVE MEMORY BUFFER TO DISK\n",
    "  4. DEBUG MEMORY BUFFER\n",
    "  5. GANG SIZE\n",
    "  6. PROGRAMMING ALGORITHM\n",
    "  7. SET MEMORY BUFFER SIZE\n",
    "  M. MANUFACTURER\n",
    "  T. TYPE\n",
    "  B. BLANK CHECK\n",
    "  P. PROGRAM       A. AUTO\n",
    "  R. READ          V. VERIFY\n",
    "  C. COMPARE\t   D. DISPLAY & EDIT\n",
    "  Q. QUIT\n",
    "\n",
};

constexpr const char* identificationErrorLines[] = {
    "     ***   Error identification !   ***\n\n\n",
    "     Please check\n",
    " \t1. If the SYSTEM ADAPTER card is plugged on\n",
    "           the slot properly.\n",
    " \t2. If all the connections are made properly.\n",
    " \t3. If the I/O address PIN JUMPER ,on the SYSTEM ADAPTER,\n",
    "           matches the software selection.(run SETUP.EXE)\n",
    " \t4. If any other card on the slot has the same\n",
    "           I/O address as the SYSTEM ADAPTER card.\n\n",
    "     Press Q to quit or <CR> to DEMO only .....",
};

}  // namespace

void draw_banner(Eprog& e) {
  Console& con = e.console;
  con.clear_window(0, 0, 24, 79);
  con.set_cursor(0, 0);
  for (const char* line : bannerLines) con.print("%s\n", line);
}

// Reads back only as many cells as each text has, from rows 0 to 2, so it relies on draw_banner
// starting at the top left corner. Whatever stands to the right of a text does not change the
// result.
bool banner_intact(const Eprog& e) {
  uint16_t sum = 0;
  for (int row = 0; row < 3; ++row) {
    const size_t len = std::strlen(bannerLines[row]);
    for (size_t col = 0; col < len; ++col) sum = uint16_t(sum * 31 + e.console.screen().at(row, int(col)).ch);
  }
  return sum == banner_checksum();
}

void draw_main_menu(Eprog& e) {
  for (const char* line : mainMenuLines) e.console.put_text_stdout(line);
}

void draw_status_panel(Eprog& e) {
  const Selection& s = e.selection;
  // Each value starts eight columns after its label.
  const struct {
    int row, col;
    const char* label;
    const char* value;
  } fields[] = {
      {0, 40, "* MFG.: ", s.manufacturerText}, {1, 40, "* TYP.: ", s.type},      {2, 40, "# Vpp.: ", s.vppText},
      {0, 60, "* ZIP.: ", s.gangText},         {1, 60, "*PROG.: ", s.algorithmText}, {2, 60, "# VCC.: ", s.vccText},
  };
  // The panel shares rows 0 to 2 with the banner, whose longest text ends before column 40. A left
  // value starts at column 48 and has 12 columns before the right label at 60, which is drawn
  // later.
  for (const auto& f : fields) {
    e.console.put_text_at(f.row, f.col, f.label);
    e.console.put_text_at(f.row, f.col + 8, f.value);
  }
}

StartupCheck run_startup_check(Eprog& e) {
  Console& con = e.console;
  // The banner is tested first, and when it fails the adapter is not asked at all. Either failure
  // leads to the same error screen.
  if (banner_intact(e) && adapter_identify(e.driver)) return StartupCheck::passed;
  con.clear_window(0, 0, 24, 79);
  con.set_cursor(5, 0);
  for (const char* line : identificationErrorLines) con.put_text_stdout(line);
  con.put_char(bel);
  for (;;) {
    const int key = Console::fold_upper(con.get_key());
    if (key == 'Q') return StartupCheck::quit;
    if (key == keyEnter) {
      e.flags.DemoMode = true;
      // No card clocks the timebases now; waiting on them would never end.
      e.driver.set_skip_waits(true);
      // The error screen wiped the banner, and the caller goes on to draw only the menu and the
      // panel.
      draw_banner(e);
      return StartupCheck::demo;
    }
  }
}

void hand_selection_to_driver(Eprog& e) {
  const Selection& s = e.selection;
  e.driver.driver_set_device(driver_settings_of(s));
  const DeviceType* type = selected_type(s);
  // This runs after every command, so the sockets are filled only when the type differs from the
  // one placed last; otherwise each key would place the chips again. Choosing A, then B, then A
  // places three times.
  if (e.chipPlacement && type && type != e.placedType) {
    e.placedType = type;
    e.chipPlacement->place_chips(*type);
  }
}

namespace {
// Runs the command of a main menu key and sets what the loop sets after it. True for quit.
bool dispatch_key(Eprog& e, int key) {
  ShellFlags& f = e.flags;
  const BufferContext files = e.buffer_context();
  const SelectionContext choice = e.selection_context();
  const OperationContext chips = e.operation_context();
  switch (key) {
    case '1': dir_command(files); f.redrawMenu = true; break;
    // Set whatever the load's outcome, since no result is looked at here.
    case '2': load_buffer_command(files); f.checksumStale = true; break;
    case '3': save_buffer_command(files); break;
    case '4': debug_buffer_command(files); f.redrawMenu = true; f.checksumStale = true; break;
    case '5': gang_menu(choice); break;
    case '6': algorithm_menu(choice); break;
    case '7': buffer_size_menu(choice); break;
    case 'A': auto_command(chips); break;
    case 'B': blank_check_command(chips); break;
    case 'C': compare_command(chips); break;
    case 'D': buffer_editor_command(files); f.redrawMenu = true; break;
    case 'M': manufacturer_menu(choice); break;
    case 'P': program_command(chips); break;
    case 'Q': return true;
    case 'R': read_command(chips); break;
    case 'T': type_menu(choice); break;
    case 'V': verify_command(chips); break;
    // This key works although the menu text does not list it.
    case 'X': pin_test_menu(e.console, e.driver); break;
    default: break;
  }
  return false;
}
}  // namespace

LoopEnd run_main_loop(Eprog& e) {
  Console& con = e.console;
  ShellFlags& f = e.flags;
  for (;;) {
    if (f.redrawMenu) {
      draw_banner(e);
      if (!f.adapterChecked && run_startup_check(e) == StartupCheck::quit) return LoopEnd::quitWithoutSaving;
      f.adapterChecked = true;
      draw_main_menu(e);
      draw_status_panel(e);
    }
    // Cleared before the key is read, so that a command can set it again for the next pass.
    f.redrawMenu = false;
    con.clear_window(20, 0, 21, 35);
    con.set_cursor(20, 0);
    con.put_text("SELECT WHICH NUMBER ?");
    // Tested after the redraw but before the key wait, so a request made by one command ends the
    // loop without another key.
    if (f.quitRequested) return LoopEnd::quit;

    const int key = con.read_menu_key();
    con.put_char(uint8_t(key));
    try {
      if (dispatch_key(e, Console::fold_upper(key))) return LoopEnd::quit;
    } catch (const TimebaseStalled&) {
      // The card stopped clocking: nothing may stay powered while the user looks at the screen.
      e.driver.adapter_reset();
      con.put_char(bel);
    }
    // Also reached after a stall, so the driver gets its device settings again following the
    // reset.
    hand_selection_to_driver(e);
  }
}

