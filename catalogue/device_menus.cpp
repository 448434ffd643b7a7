// SPDX-License-Identifier: GPL-3.0-or-later
// The manufacturer and type menus: two-column lists in the command panel; the status panel follows
// every choice at once and the menus stay open until ESC.
#include "catalogue/catalogue.h"
#include "catalogue/catalogue_menus.h"
#include "platform/key_codes.h"

namespace {

// Entries 0 to 8 fill rows 6 to 14 on the left under the keys 1 to 9; from entry 9 on they go to
// the right column under letters. Entry 9 lands on row 6 as "A" (9 - 3 = 6), entry 10 on row 7 as
// "B". The owner is passed through to the text callback: the type list needs the maker there, the
// maker list ignores it.
void list_two_columns(Console& con, int count, const char* (*text)(int, int), int owner) {
  for (int i = 0; i < count; ++i) {
    if (i < 9) {
      con.set_cursor(i + 6, 41);
      con.print(" %d : ", i + 1);
    } else {
      con.set_cursor(i - 3, 59);
      con.print(" %c : ", 'A' + (i - 9));
    }
    con.put_text(text(owner, i));
  }
}

// Clearing the row first also wipes the key echoed after the prompt in the previous round.
void show_prompt(Console& con, const char* text) {
  con.clear_window(22, 41, 22, 78);
  con.set_cursor(22, 41);
  con.put_text(text);
}

const char* manufacturer_text(int, int i) { return manufacturerNames[i]; }
const char* type_menu_text(int m, int i) { return device_type(m, i).menuName; }
}  // namespace

void manufacturer_menu(const SelectionContext& ctx) {
  Console& con = ctx.console;
  con.open_panel("   MANUFACTURER :");
  list_two_columns(con, manufacturerCount, manufacturer_text, 0);
  con.set_cursor(20, 41);
  con.put_text(" <SPACE BAR> select type.");
  con.set_cursor(21, 41);
  con.put_text(" <ESC> back to main menu.");
  for (;;) {
    show_prompt(con, "   SELECT NUMBER ?");
    const int key = con.read_menu_key();
    if (key == keyEsc) break;
    if (key == keySpace) {
      // The panel is cleared before the type menu draws its own list in the same area. Because of
      // the break that follows, ESC in the type menu leaves this menu too instead of returning to
      // the maker list.
      con.clear_window(4, 40, 23, 79);
      type_menu(ctx);
      break;
    }
    con.put_char(uint8_t(key));
    const int entry = menu_entry_for_key(Console::fold_upper(key));
    if (entry < 0 || entry >= manufacturerCount) continue;
    apply_manufacturer_choice(ctx, entry);
  }
  con.clear_window(4, 40, 23, 79);
}

void type_menu(const SelectionContext& ctx) {
  Console& con = ctx.console;
  // The maker and its count are read once; a type choice never changes the manufacturer, so both
  // stay valid while the menu is open.
  const int m = ctx.selection.manufacturer;
  const int n = typeCounts[m];
  con.open_panel("   TYPE :");
  list_two_columns(con, n, type_menu_text, m);
  con.set_cursor(21, 41);
  con.put_text("  <ESC> back to main menu.");
  for (;;) {
    show_prompt(con, "  SELECT NUMBER ?");
    const int key = con.read_menu_key();
    if (key == keyEsc) break;
    con.put_char(uint8_t(key));
    const int folded = Console::fold_upper(key);
    // The type lists reach "O" at most (entry 23); letters beyond are no entry.
    const int entry = folded <= 'O' ? menu_entry_for_key(folded) : -1;
    // This check keeps the index inside the maker's list before it reaches the catalogue lookup; a
    // rejected key only brings the prompt back.
    if (entry < 0 || entry >= n) continue;
    apply_type_choice(ctx, m, entry);
  }
  con.clear_window(4, 40, 23, 79);
}
