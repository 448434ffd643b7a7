// SPDX-License-Identifier: GPL-3.0-or-later
// The README's first session, typed as it is written there: its table of keys and answers is read
// from README.md, so that the keys a new user is told to press and the words they are told to
// expect are the program's own.
#include <gtest/gtest.h>

#include <sstream>
#include <string>
#include <vector>

#include "eprog_session.h"
#include "readme_text.h"

namespace {

const std::string tableStart = "<!-- first session:";
const std::string tableEnd = "<!-- end of the first session -->";

struct SessionRow {
  std::vector<std::string> keys;     // named keys (Esc, Enter, Space) or text typed as it is
  std::vector<std::string> answers;  // each must show, in this order
};

std::vector<std::string> backquoted(const std::string& cell) {
  std::vector<std::string> out;
  for (size_t open = cell.find('`'); open != std::string::npos; open = cell.find('`', open)) {
    const size_t close = cell.find('`', open + 1);
    if (close == std::string::npos) break;
    out.push_back(cell.substr(open + 1, close - open - 1));
    open = close + 1;
  }
  return out;
}

// The table's rows: "| step | keys | answers |", keys and answers in backquotes.
std::vector<SessionRow> read_session(const std::string& table) {
  std::vector<SessionRow> rows;
  std::istringstream lines(table);
  for (std::string line; std::getline(lines, line);) {
    std::vector<std::string> cells;
    std::istringstream split(line);
    for (std::string cell; std::getline(split, cell, '|');) cells.push_back(cell);
    // "", step, keys, answers: a header row and the rule have no quoted keys.
    if (cells.size() < 4 || line.rfind('|', 0) != 0) continue;
    SessionRow row{backquoted(cells[2]), backquoted(cells[3])};
    if (!row.keys.empty()) rows.push_back(row);
  }
  return rows;
}

void send(EprogTerminal& t, const std::string& key) {
  if (key == "Esc")
    t.tmux().send_key("Escape");
  else if (key == "Enter")
    t.tmux().send_key("Enter");
  else if (key == "Space")
    t.tmux().send_keys(" ");
  else
    t.tmux().send_keys(key);
}

TEST(FirstSession, TheReadmeKeysGiveTheReadmeAnswers) {
  const std::vector<SessionRow> rows = read_session(readme_between(tableStart, tableEnd));
  ASSERT_GE(rows.size(), 8u) << "the first session's table is missing from README.md";

  EprogTerminal t;
  const std::string image = test_image_bytes(0x8000);
  t.dir.write("firmware.bin", image);
  ASSERT_TRUE(t.start()) << t.screen();
  for (const SessionRow& row : rows) {
    std::string keys;
    for (const std::string& key : row.keys) {
      send(t, key);
      keys += key + " ";
    }
    for (const std::string& answer : row.answers)
      ASSERT_TRUE(t.tmux().wait_for(answer, screenWait)) << "after " << keys << "\nno \"" << answer << "\" on\n"
                                                        << t.screen();
  }
  ASSERT_TRUE(t.tmux().wait_exit(screenWait)) << t.screen();
  EXPECT_EQ(t.tmux().exit_status(), 0);
  // What the session promises beyond the screen: the copy read back is the image, and the choice
  // is there at the next start.
  EXPECT_EQ(t.dir.read("copy.bin"), image);
  EXPECT_EQ(t.dir.read("epp.dat"),
            selection_file("Intel", "27C256", "27256", "12.75V", 8, "quick-pulse", "6.25V"));
}

}  // namespace
