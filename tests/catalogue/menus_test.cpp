// SPDX-License-Identifier: GPL-3.0-or-later
// The selection menus driven by keys, read back from the screen and the Selection.
#include <gtest/gtest.h>

#include <string>

#include "catalogue/catalogue_menus.h"
#include "platform/abort.h"
#include "support/scripted_terminal.h"

namespace {

// Drives the maker, type, gang, algorithm and buffer size menus with scripted keys and checks the
// screen as well as the stored choice. The fixture owns the state and lends it to the menus
// through a SelectionContext, so a menu's changes show up in the fixture. Its members are
// initialised in the order of declaration, which is why the terminal precedes the console and the
// context comes last. Keys are queued before run() starts a menu, and a check queued with then()
// sees the screen at that point of the script.
struct MenuFixture {
  ScriptedTerminal terminal;
  Console console{terminal};
  Selection selection{};
  OperationRange range{};
  bool checksumStale = true;  // as at start-up
  bool quitRequested = false;
  SelectionContext e{console, selection, range, checksumStale, quitRequested};

  std::string row(int r, int col = 0, int width = 80) const {
    return console.screen().row_bytes(r).substr(col, width);
  }
  // The value field of the status panel at (row, col), blanks trimmed at the right.
  std::string status(int r, int col) const {
    std::string v = row(r, col, 12);
    // For a field of blanks find_last_not_of returns npos, and npos + 1 wraps to 0, so the result
    // is an empty string.
    return v.substr(0, v.find_last_not_of(' ') + 1);
  }
};

// FAIL() returns from this helper and not from the test, so after a script that is too short the
// caller's checks still run, on the state the menu had reached.
void run(MenuFixture& f, void (*menu)(const SelectionContext&)) {
  try {
    menu(f.e);
  } catch (const ProgramAbort&) {
    FAIL() << "the menu asked for more keys than the test gave";
  }
}

TEST(ManufacturerMenu, KeysPickEntriesAndOthersAreIgnored) {
  // In "6L0" the 6 picks Intel; L would be entry 20, one past Xicor, and 0 is no entry, so Intel
  // has to remain.
  struct Case {
    std::string keys;
    uint16_t manufacturer;
    const char* text;
  } cases[] = {{"1", 0, "DON'T CARE"}, {"9", 8, "NEC"}, {"a", 9, "Oki"}, {"K", 19, "Xicor"},
               {"6L0", 5, "Intel"}};
  for (const Case& c : cases) {
    MenuFixture f;
    f.terminal.keys(c.keys).esc();
    run(f, manufacturer_menu);
    EXPECT_EQ(f.e.selection.manufacturer, c.manufacturer) << c.keys;
    EXPECT_STREQ(f.e.selection.manufacturerText, c.text);
    EXPECT_EQ(f.status(0, 48), c.text);
  }
}

TEST(ManufacturerMenu, ListLayoutAndPrompt) {
  MenuFixture f;
  // Queued ahead of any key, so it sees the menu as first drawn.
  f.terminal.then([&](const TextScreen& s) {
    EXPECT_EQ(s.at(4, 40).ch, 0xda);
    EXPECT_EQ(s.at(23, 79).ch, 0xd9);
    EXPECT_EQ(s.row_bytes(4).substr(45, 17), "   MANUFACTURER :");
    // The left column holds entries 1 to 9 in rows 6 to 14. The right one starts again at row 6
    // with A, which puts K, ten entries later, in row 16.
    EXPECT_EQ(s.row_bytes(6).substr(41, 15), " 1 : DON'T CARE");
    EXPECT_EQ(s.row_bytes(14).substr(41, 8), " 9 : NEC");
    EXPECT_EQ(s.row_bytes(6).substr(59, 8), " A : Oki");
    EXPECT_EQ(s.row_bytes(16).substr(59, 10), " K : Xicor");
    EXPECT_EQ(s.row_bytes(20).substr(41, 25), " <SPACE BAR> select type.");
    EXPECT_EQ(s.row_bytes(22).substr(41, 18), "   SELECT NUMBER ?");
    EXPECT_EQ(s.cursor_row(), 22);
    // The prompt starts in column 41 and is 18 characters long, so the cursor waits at 41 + 18 =
    // 59.
    EXPECT_EQ(s.cursor_col(), 59);
  });
  f.terminal.extended(72).then([&](const TextScreen& s) {
    // Nothing is echoed for an extended key.
    EXPECT_EQ(s.cursor_col(), 59);
  });
  f.terminal.esc();
  run(f, manufacturer_menu);
  // Leaving clears the command panel.
  EXPECT_EQ(f.row(6, 40, 40), std::string(40, ' '));
}

TEST(ManufacturerMenu, ChangingMakerBlanksTheTypeButTheSameMakerKeepsIt) {
  MenuFixture f;
  // G is entry 15 of Intel's list. The one Esc that follows has to leave both menus.
  f.terminal.keys("6 G");  // Intel, space to the type menu, 27256
  f.terminal.esc();
  run(f, manufacturer_menu);
  ASSERT_TRUE(f.e.selection.typeSelected);
  EXPECT_EQ(f.status(1, 48), "27256");

  // The same fixture goes on into the next runs, so this one starts with Intel 27256 already
  // chosen.
  f.terminal.keys("6").esc();
  run(f, manufacturer_menu);
  EXPECT_TRUE(f.e.selection.typeSelected);
  EXPECT_STREQ(f.e.selection.type, "27256");

  f.terminal.keys("2").esc();
  run(f, manufacturer_menu);
  const Selection& s = f.e.selection;
  EXPECT_FALSE(s.typeSelected);
  EXPECT_STREQ(s.manufacturerText, "AMD");
  // The texts are replaced by blanks, not by empty strings, and their widths differ; status()
  // trims them to "" further down.
  EXPECT_STREQ(s.type, " ");
  EXPECT_STREQ(s.algorithmText, "   ");
  EXPECT_STREQ(s.vppText, "   ");
  EXPECT_STREQ(s.vccText, "    ");
  // The indices stay until a type is chosen.
  EXPECT_EQ(s.family, 4);
  EXPECT_EQ(s.vpp, 4);
  EXPECT_EQ(f.status(1, 48), "");
  EXPECT_EQ(f.status(2, 68), "");
}

TEST(TypeMenu, ChoiceFillsTheSelectionAndTheRange) {
  // chipEnd is the last address, one less than the size: 0x7FFF for the 32 KiB of a 27256.
  struct Case {
    uint16_t manufacturer;
    std::string keys;
    const char* type;
    uint16_t family;
    const char* vpp;
    const char* algorithm;
    const char* vcc;
    uint32_t chipEnd;
  } cases[] = {
      {0, "1", "2716B", 0, "12.5V", "normal, 5ms", "5.0V", 0x7ff},
      {5, "A", "P2764A", 2, "12.75V", "quick-pulse", "6.25V", 0x1fff},
      {5, "MN", "27010", 8, "12.75V", "quick-pulse", "6.25V", 0x1ffff},  // N is past Intel's 22 types
      {2, "1", "2817A", 14, "5.0V", "normal, 5ms", "5.0V", 0x7ff},
      {7, "J", "27CP64", 7, "13.0V", "interactive", "6.0V", 0x22cf},
      {3, "8", "271000", 9, "12.75V", "quick-pulse", "6.25V", 0x1ffff},
      {11, "21", "2816A", 13, "5.0V", "normal, 10ms", "5.0V", 0x7ff},      // Rockwell: only 1 works
      {5, "6G", "27256", 4, "12.5V", "intelligent", "6.0V", 0x7fff},      // the last choice counts
  };
  for (const Case& c : cases) {
    MenuFixture f;
    // Sets the maker directly, because type_menu takes its list from the selection and the maker
    // menu is not run here.
    f.e.selection.manufacturer = c.manufacturer;
    // Values that the choice has to replace. The fixture starts with checksumStale true, so
    // without the next line the check at the end would pass even if the menu left the flag alone.
    f.e.range = OperationRange{5, 6, 7};
    f.checksumStale = false;
    f.terminal.keys(c.keys).esc();
    run(f, type_menu);
    const Selection& s = f.e.selection;
    SCOPED_TRACE(c.type);
    EXPECT_TRUE(s.typeSelected);
    EXPECT_STREQ(s.type, c.type);
    EXPECT_EQ(s.family, c.family);
    EXPECT_STREQ(s.vppText, c.vpp);
    EXPECT_STREQ(s.algorithmText, c.algorithm);
    EXPECT_STREQ(s.vccText, c.vcc);
    EXPECT_EQ(f.status(1, 48), c.type);
    EXPECT_EQ(f.status(2, 48), c.vpp);
    EXPECT_EQ(f.status(1, 68), c.algorithm);
    EXPECT_EQ(f.status(2, 68), c.vcc);
    EXPECT_EQ(f.e.range.chipStart, 0u);
    EXPECT_EQ(f.e.range.chipEnd, c.chipEnd);
    EXPECT_EQ(f.e.range.bufferStart, 0u);
    EXPECT_TRUE(f.checksumStale);
  }
}

TEST(TypeMenu, GenericListShowsTheVoltageOnlyInTheMenu) {
  MenuFixture f;
  f.terminal.then([&](const TextScreen& s) {
    EXPECT_EQ(s.row_bytes(4).substr(45, 9), "   TYPE :");
    EXPECT_EQ(s.row_bytes(7).substr(41, 17), " 2 : 27(C)16 -25V");
    // L is entry 20, the twelfth of the right column, which puts it in row 6 + 11 = 17.
    EXPECT_EQ(s.row_bytes(17).substr(59, 15), " L : 2864A -5V ");
  });
  f.terminal.keys("2").esc();
  run(f, type_menu);
  // The panel gets the type's name, while the menu line carries the text with the voltage.
  EXPECT_EQ(f.status(1, 48), "27(C)16");
}

TEST(TypeMenu, SpaceInTheMakerMenuThenEscReturnsStraightToTheCaller) {
  MenuFixture f;
  // The space opens the type menu, and the single Esc must close that one and the maker menu
  // behind it. A maker menu that came up again would ask for another key, and run() would report
  // the script as too short.
  f.terminal.keys(" ").esc();
  run(f, manufacturer_menu);
  EXPECT_EQ(f.terminal.pending(), 0u);
}

TEST(GangMenu, DigitsSetTheGangOtherKeysShowItAgain) {
  MenuFixture f;
  // There are eight gang sizes, so 9 leaves the initial single socket in place.
  f.terminal.keys("9").then([&](const TextScreen&) { EXPECT_EQ(f.status(0, 68), "1 socket"); });
  f.terminal.keys("3").then([&](const TextScreen& s) {
    EXPECT_EQ(f.status(0, 68), "3 sockets");
    EXPECT_EQ(s.row_bytes(7).substr(41, 13), " 1 : 1 socket");
    EXPECT_EQ(s.row_bytes(20).substr(41, 17), "  SELECT NUMBER ?");
  });
  f.terminal.keys("0").esc();
  run(f, gang_menu);
  // The index counts from 0, so three sockets are stored as 2; the 0 typed after the 3 changes
  // nothing.
  EXPECT_EQ(f.e.selection.gang, 2);
  EXPECT_STREQ(f.e.selection.gangText, "3 sockets");
}

TEST(AlgorithmMenu, VppFollowsTheTwelveVoltLevelsAndVccTheAlgorithm) {
  MenuFixture f;
  f.e.selection.manufacturer = 5;
  f.terminal.keys("G").esc();  // Intel 27256: 12.5V, intelligent
  run(f, type_menu);
  // The steps build on one another within one fixture: 6 raises 12.5 V to 12.75 V, 4 brings it
  // back, and 9 is no entry, so the values set by 2 must still stand.
  struct Step {
    char key;
    const char* vpp;
    const char* algorithm;
    const char* vcc;
  } steps[] = {{'6', "12.75V", "quick-pulse", "6.25V"},
               {'4', "12.5V", "intelligent", "6.0V"},
               {'2', "12.5V", "normal, 10ms", "5.0V"},
               {'9', "12.5V", "normal, 10ms", "5.0V"}};
  for (const Step& st : steps) {
    f.terminal.key(st.key).esc();
    run(f, algorithm_menu);
    EXPECT_EQ(f.status(2, 48), st.vpp) << st.key;
    EXPECT_EQ(f.status(1, 68), st.algorithm) << st.key;
    EXPECT_EQ(f.status(2, 68), st.vcc) << st.key;
  }
  // 21 V is no 12-volt level: no algorithm changes it; the EEPROMs keep 5.0 V Vcc.
  f.e.selection.manufacturer = 5;
  f.terminal.keys("5").esc();  // Intel 2732A, 21.0V
  run(f, type_menu);
  f.terminal.keys("6").esc();
  run(f, algorithm_menu);
  EXPECT_STREQ(f.e.selection.vppText, "21.0V");
  f.e.selection.manufacturer = 2;
  f.terminal.keys("1").esc();  // Exel 2817A
  run(f, type_menu);
  f.terminal.keys("4").esc();
  run(f, algorithm_menu);
  EXPECT_STREQ(f.e.selection.vccText, "5.0V");
  EXPECT_TRUE(f.e.selection.typeSelected);
}

TEST(BufferSizeMenu, OnlyALeaveWithAChangedSizeQuits) {
  struct Case {
    std::string keys;
    bool quit;
    uint16_t index;
  } cases[] = {{"", false, 0}, {"21", false, 0}, {"2", true, 1}, {"x2", true, 1}};
  for (const Case& c : cases) {
    MenuFixture f;
    f.terminal.keys(c.keys).esc();
    run(f, buffer_size_menu);
    EXPECT_EQ(f.quitRequested, c.quit) << c.keys;
    EXPECT_EQ(f.e.selection.bufferSize, c.index) << c.keys;
  }
  MenuFixture f;
  f.terminal.then([&](const TextScreen& s) {
    EXPECT_EQ(s.row_bytes(7).substr(41, 31), "MEMORY BUFFER SIZE IS  64K NOW.");
    EXPECT_EQ(s.row_bytes(22).substr(41, 36), " DEBUG,the PC RAM must be over 384k.");
  });
  f.terminal.keys("2").then([&](const TextScreen& s) {
    EXPECT_EQ(s.row_bytes(7).substr(41, 31), "MEMORY BUFFER SIZE IS 128K NOW.");
    EXPECT_STREQ(f.e.selection.bufferSizeText, "128K");
    // While the menu is open a key changes the text alone. The index follows on leaving, as the
    // cases above show, so the two disagree for a while and code that runs in between must not
    // take one for the other.
    EXPECT_EQ(f.e.selection.bufferSize, 0);
  });
  f.terminal.esc();
  run(f, buffer_size_menu);
}

}  // namespace
