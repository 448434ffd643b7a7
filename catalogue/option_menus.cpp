// SPDX-License-Identifier: GPL-3.0-or-later
// Gang size, algorithm and buffer size: one-column lists that change the parts of the Selection
// that do not come with the type.
#include "catalogue/catalogue.h"
#include "catalogue/catalogue_menus.h"
#include "catalogue/selection_rules.h"
#include "platform/key_codes.h"

namespace {

// The keys are plain digits counted from 1, so key "1" stands for index 0; the menus below
// subtract '1' to get back to the index.
void list_one_column(Console& con, const char* const* texts, int count) {
  for (int i = 0; i < count; ++i) {
    con.set_cursor(i + 7, 41);
    con.print(" %d : ", i + 1);
    con.put_text(texts[i]);
  }
}

void prompt_at(Console& con, int row) {
  con.clear_window(row, 41, row, 78);
  con.set_cursor(row, 41);
  con.put_text("  SELECT NUMBER ?");
}

// Both texts have the same length, thanks to the extra space before 64K, so the menu can overwrite
// one with the other without clearing the row.
const char* buffer_size_line(int choice) {
  return choice == 0 ? "MEMORY BUFFER SIZE IS  64K NOW." : "MEMORY BUFFER SIZE IS 128K NOW.";
}
}  // namespace

void gang_menu(const SelectionContext& ctx) {
  Console& con = ctx.console;
  Selection& s = ctx.selection;
  con.open_panel(" GANG SIZE :");
  list_one_column(con, gangTexts, gangCount);
  con.set_cursor(18, 41);
  con.put_text("  <ESC> back to main menu.");
  for (;;) {
    prompt_at(con, 20);
    const int key = con.read_menu_key();
    if (key == keyEsc) break;
    con.put_char(uint8_t(key));
    const int folded = Console::fold_upper(key);
    // Any key shows the gang text again, which turns the initial "1" into "1 socket".
    choose_gang(s, folded >= '1' && folded <= '8' ? folded - '1' : s.gang);
    con.show_status_field(0, 68, s.gangText);
  }
  con.clear_window(4, 40, 23, 79);
}

void algorithm_menu(const SelectionContext& ctx) {
  Console& con = ctx.console;
  Selection& s = ctx.selection;
  con.open_panel(" PROG. ALGORITHM :");
  list_one_column(con, algorithmMenuTexts, algorithmCount);
  con.set_cursor(15, 41);
  con.put_text("  <ESC> back to main menu.");
  for (;;) {
    prompt_at(con, 17);
    const int key = con.read_menu_key();
    if (key == keyEsc) break;
    con.put_char(uint8_t(key));
    const int folded = Console::fold_upper(key);
    // The Vpp index is kept from before the choice so that its field is redrawn only if the
    // algorithm rule moved it. With 12.5 V selected, key "6" (index 5, quick pulse) moves it to
    // 12.75 V and the field is shown again.
    const uint16_t vpp = s.vpp;
    // A key outside 1 to 6 applies the current algorithm again. After a maker choice has blanked
    // the texts, that fills in the algorithm and Vcc texts from the indices, which the maker
    // choice leaves alone.
    choose_algorithm(s, folded >= '1' && folded <= '6' ? folded - '1' : s.algorithm);
    con.show_status_field(1, 68, s.algorithmText);
    if (s.vpp != vpp) con.show_status_field(2, 48, s.vppText);
    // Vcc is shown on every round because choose_algorithm always derives it again and rewrites
    // its text.
    con.show_status_field(2, 68, s.vccText);
  }
  con.clear_window(4, 40, 23, 79);
}

void buffer_size_menu(const SelectionContext& ctx) {
  Console& con = ctx.console;
  Selection& s = ctx.selection;
  con.open_panel(" BUFFER SIZE :");
  con.set_cursor(7, 41);
  con.put_text(buffer_size_line(s.bufferSize));
  static constexpr struct {
    int row;
    const char* text;
  } fixedTexts[] = {
      {9, "  1. buffer size --- 64K."},
      {10, "  2. buffer size --- 128k."},
      {17, "Remark:1.  If  the  buffer  size  is"},
      {18, " changed, the  system  will  quit to"},
      {19, " DOS, so  you must start again."},
      {20, "       2. If the buffer size  is set"},
      {21, " to  128k  and if  you  want  to run"},
      {22, " DEBUG,the PC RAM must be over 384k."},
      {12, "  <ESC> back to main menu."},
  };
  for (const auto& t : fixedTexts) {
    con.set_cursor(t.row, 41);
    con.put_text(t.text);
  }
  // The new size applies at the next start only; the index changes when the menu is left.
  int choice = s.bufferSize;
  for (;;) {
    prompt_at(con, 13);
    const int key = con.read_menu_key();
    if (key == keyEsc) {
      // The comparison is made only on leaving, so a choice that was taken back does not end the
      // program: starting from 64K, keys "2" and then "1" leave choice at 0, equal to the stored
      // index, and no quit is requested.
      if (choice != s.bufferSize) {
        s.bufferSize = uint16_t(choice);
        ctx.quitRequested = true;
      }
      break;
    }
    con.put_char(uint8_t(key));
    const int folded = Console::fold_upper(key);
    // Unlike the gang and algorithm menus, other keys change nothing here, so choice stays 0 or 1
    // once a key has set it.
    if (folded != '1' && folded != '2') continue;
    choice = folded - '1';
    // The text follows each key at once while the index waits for ESC. The two agree again when
    // the menu is left, since the last choice sets both.
    set_selection_text(s.bufferSizeText, bufferSizeTexts[choice]);
    con.set_cursor(7, 41);
    con.put_text(buffer_size_line(choice));
  }
  con.clear_window(4, 40, 23, 79);
}
