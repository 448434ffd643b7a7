// SPDX-License-Identifier: GPL-3.0-or-later
#include <gtest/gtest.h>

#include "operations/pin_test_menu.h"
#include "support/scripted_terminal.h"
#include "support/port_script.h"

namespace {
// Drives the pin test menu with scripted keys and checks both its screen and the order of its
// adapter writes. The keys are queued first; pin_test_menu then runs until ESC, which resets the
// adapter, so an expected log ends with the reset sequence. A table holds one case per menu item,
// and the separate tests cover the menu text, the supply left on between items, and keys that are
// no item.
struct PinTestMenu : ::testing::Test {
  ScriptedTerminal term;
  // Built from term, so term has to be declared ahead of it.
  Console console{term};
  RecordedDriver r;

  static std::string at(const TextScreen& s, int row, int col, size_t width) {
    return s.row_bytes(row).substr(col, width);
  }
};

struct PinCase {
  char key;
  const char* label;
  // Counts the presses after the item's digit, including the last one, which ends the sequence.
  int keys;  // presses that the item's sequence takes
  // Holds the item's own writes; the test appends those of the reset.
  std::vector<std::string> expected;
};

// GoogleTest finds this through argument-dependent lookup, so it has to stay in the namespace of
// PinCase. Failures then name the item instead of dumping the struct's bytes.
void PrintTo(const PinCase& c, std::ostream* os) { *os << "item " << c.key; }

struct PinSequence : PinTestMenu, ::testing::WithParamInterface<PinCase> {};

// The item runs for exactly its count of key presses: before the last one its label is still
// up, after it the menu prompt has cleared it. ESC then resets the adapter.
TEST_P(PinSequence, StepsOneLevelPerKeyAndResetsOnEsc) {
  const PinCase& c = GetParam();
  const std::string label = c.label;
  term.key(c.key);
  // Starts at 1 to hold back the last press, so the label can be checked just before it. Item 3
  // with 8 keys gets seven spaces here and the eighth below.
  for (int i = 1; i < c.keys; ++i) term.key(' ');
  term.then([&](const TextScreen& s) { EXPECT_EQ(at(s, 17, 42, label.size()), label) << "sequence ended early"; });
  term.key(' ');
  term.then([&](const TextScreen& s) { EXPECT_EQ(at(s, 17, 41, 38), std::string(38, ' ')) << "sequence went on"; });
  term.esc();
  pin_test_menu(console, r.driver);
  EXPECT_EQ(term.pending(), 0u);

  std::vector<std::string> expected = c.expected;
  const std::vector<std::string> reset = reset_sequence();
  expected.insert(expected.end(), reset.begin(), reset.end());
  expect_sequence(r.ports.log_text(), expected);
}

// An item can make more writes than it takes keys. Items 7 and 9 end at level ba, which stays on
// until ESC.
INSTANTIATE_TEST_SUITE_P(
    Items, PinSequence,
    ::testing::Values(
        PinCase{'1', "pin 30 =(0-1.2)/5", 2, expand({"level fa", "level c2", "level fa"})},
        PinCase{'2', "pin 29 =0/(3-5)", 2, expand({"write 4 fa", "write 4 fb", "write 4 fa"})},
        PinCase{'3', "pin 1 =0/(2.5-4.5)/5", 8,
                expand({"write 6 0f", "level c2", "write 2 00", "write 2 80", "write 6 0b", "level ca", "level d2",
                        "level da", "level e2", "level ea", "write 2 00", "write 6 0f", "level fa"})},
        PinCase{'4', "pin 22 =0/(2.5-4.5)/12.5 ", 3,
                expand({"write 6 0f", "level ca", "write 4 c8", "write 4 ca", "write 6 0e", "write 6 0f",
                        "write 4 c8", "level f8"})},
        PinCase{'5', "pin 23 =0/(2.5-4.5)/12.5 ", 3,
                expand({"write 6 0f", "level ca", "write 2 00", "write 2 08", "write 6 0d", "write 6 0f",
                        "write 2 00", "level fa"})},
        PinCase{'6', "pin 26 =0/(2.5-4.5)/6 ", 3,
                expand({"write 6 07", "level 7a", "write 2 00", "write 2 20", "write 6 0f", "write 2 00",
                        "write 6 07", "level 7a"})},
        PinCase{'7', "pin 28 =(0-1.2)/5/6/6.25 ", 4,
                expand({"write 4 fa", "level 3a", "level 7a", "level ba", "level ba"})},
        PinCase{'8', "pin 31 =0/(3-5)", 2, expand({"write 4 fa", "write 4 fe", "write 4 fa"})},
        PinCase{'9', "pin 32 =(0-1.2)/5/6/6.25 ", 4,
                expand({"write 4 fa", "level 3a", "level 7a", "level ba", "level ba"})}));

TEST_F(PinTestMenu, MenuTextsAndTheSecondLabelLineOfPin1) {
  term.then([](const TextScreen& s) {
    EXPECT_EQ(at(s, 7, 41, 9), "1. pin 30");
    EXPECT_EQ(at(s, 9, 41, 8), "3. pin 1");
    EXPECT_EQ(at(s, 15, 41, 9), "9. pin 32");
    EXPECT_EQ(at(s, 19, 41, 31), "  <SPACE> step by step testing.");
    EXPECT_EQ(at(s, 20, 41, 26), "  <ESC> back to main menu.");
    EXPECT_EQ(at(s, 21, 41, 17), "  SELECT NUMBER ?");
  });
  term.key('3').then([](const TextScreen& s) {
    EXPECT_EQ(at(s, 17, 42, 20), "pin 1 =0/(2.5-4.5)/5");
    EXPECT_EQ(at(s, 18, 42, 28), "       12.5/12.75/13.0/21/25");
    // The prompt text fills 17 columns from 41, so the echoed digit lands in column 58.
    EXPECT_EQ(at(s, 21, 58, 1), "3");
  });
  // Eight spaces finish item 3, so ESC is read at the menu prompt and not inside the sequence.
  term.keys("        ").esc();
  pin_test_menu(console, r.driver);
  EXPECT_EQ(at(console.screen(), 7, 40, 40), std::string(40, ' '));
}

// Vcc stays on at 6.25 V between items until ESC switches everything off.
TEST_F(PinTestMenu, VccTestLeavesVccOnUntilEsc) {
  // Four spaces finish item 7, so this check runs at the menu prompt. The driver's image and the
  // last port write have to agree on BAh.
  term.keys("7    ").then([&](const TextScreen&) {
    EXPECT_EQ(r.driver.images().supplyImage, 0xba);
    EXPECT_EQ(r.ports.last_write(testBase + 4), 0xba);
  });
  term.esc();
  pin_test_menu(console, r.driver);
  EXPECT_EQ(r.ports.last_write(testBase + 4), 0xfa);
}

TEST_F(PinTestMenu, OtherKeysAreEchoedAndChangeNothing) {
  // The 0 stands where the z was echoed: the prompt shows one key, not a growing entry.
  term.keys("z0").then([](const TextScreen& s) { EXPECT_EQ(at(s, 21, 41, 18), "  SELECT NUMBER ?0"); });
  term.esc();
  pin_test_menu(console, r.driver);
  // With the reset as the whole log, neither key reached the adapter.
  expect_sequence(r.ports.log_text(), reset_sequence());
}

// An extended key during a sequence is two key codes and so two steps; at the prompt it is
// dropped whole.
TEST_F(PinTestMenu, ExtendedKeyAdvancesTwoSteps) {
  // Item 1 takes two presses, so a single arrow key runs it to its end and clears the label.
  term.key('1').extended(72).then([](const TextScreen& s) { EXPECT_EQ(at(s, 17, 41, 38), std::string(38, ' ')); });
  term.extended(72).esc();
  pin_test_menu(console, r.driver);
  EXPECT_EQ(term.pending(), 0u);
}
}  // namespace
