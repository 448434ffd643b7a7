// SPDX-License-Identifier: GPL-3.0-or-later
// The README's first session on the command line, run as it is written there: each "$ eprog ..."
// line of its transcript is run in one folder, and every line the README shows below it must be
// a line of what the command printed, so that the commands and reports a user is shown are the
// program's own. A shown line that ends in "..." stands for the lines that begin with the rest.
#include <gtest/gtest.h>

#include <sstream>
#include <string>
#include <vector>

#include "eprog_session.h"
#include "readme_text.h"
#include "support/process_run.h"

namespace {

const std::string blockStart = "<!-- command line session:";
const std::string blockEnd = "<!-- end of the command line session -->";

struct Command {
  std::vector<std::string> args;   // after "eprog", split at blanks (no quoting in the README)
  std::vector<std::string> shown;  // report lines the README quotes, "..." lines left out
};

std::vector<Command> read_transcript(const std::string& block) {
  std::vector<Command> commands;
  std::istringstream lines(block);
  for (std::string line; std::getline(lines, line);) {
    if (line.rfind("    ", 0) != 0) continue;
    line.erase(0, 4);
    if (line.rfind("$ eprog", 0) == 0) {
      Command c;
      std::istringstream words(line.substr(7));
      for (std::string w; words >> w;) c.args.push_back(w);
      commands.push_back(c);
    } else if (!commands.empty() && line != "...") {
      commands.back().shown.push_back(line);
    }
  }
  return commands;
}

bool has_line(const std::string& text, const std::string& wanted) {
  const std::string ellipsis = "...";
  const bool prefix = wanted.size() > ellipsis.size() && wanted.compare(wanted.size() - 3, 3, ellipsis) == 0;
  const std::string start = prefix ? wanted.substr(0, wanted.size() - 3) : wanted;
  std::istringstream in(text);
  for (std::string line; std::getline(in, line);)
    if (prefix ? line.rfind(start, 0) == 0 : line == wanted) return true;
  return false;
}

TEST(CommandLineSession, TheReadmeCommandsPrintTheReadmeReports) {
  const std::vector<Command> commands = read_transcript(readme_between(blockStart, blockEnd));
  ASSERT_GE(commands.size(), 4u) << "the command line session is missing from README.md";
  for (const Command& c : commands) EXPECT_FALSE(c.shown.empty()) << "a command without a line to check";

  TempDir dir;
  TempDir simDir;
  const std::string image = test_image_bytes(0x8000);
  dir.write("firmware.bin", image);
  for (const Command& c : commands) {
    std::string line = "eprog";
    for (const std::string& a : c.args) line += " " + a;
    const ProcessResult r = run_process(EPROG_BINARY, c.args, dir.path(), {{"EPROG_SIM_DIR", simDir.path()}});
    ASSERT_EQ(r.status, 0) << line << "\n" << r.out << r.err;
    for (const std::string& wanted : c.shown)
      EXPECT_TRUE(has_line(r.out, wanted)) << line << ": no line \"" << wanted << "\" in\n" << r.out;
  }
  // What the transcript promises beyond its lines: the copy read back is the image, and the
  // command line left the menus' choice alone.
  EXPECT_EQ(dir.read("copy.bin"), image);
  EXPECT_FALSE(dir.exists("epp.dat"));
}

}  // namespace
