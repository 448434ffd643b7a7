// SPDX-License-Identifier: GPL-3.0-or-later
#include "cli/command_line.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

// Checks what parse_command_line makes of an argument list, without running any command. The
// result holds either a command or an exit status with text in out or err, and the tests cover
// refused input, help and version, and accepted options in turn. parse() puts a program name in
// front because, as in main(), the first argument is not part of what the user typed.
ParsedCommandLine parse(std::vector<const char*> args) {
  args.insert(args.begin(), "eprog");
  return parse_command_line(int(args.size()), args.data());
}

TEST(CommandLine, UsageErrorsEndWithStatus2AndAMessage) {
  const std::vector<std::vector<const char*>> cases = {
      {"burn", "image.bin"},                      // no such command
      {"auto"},                                   // FILE missing
      {"auto", "image.bin", "--gang", "9"},       // 1-8 sockets
      {"auto", "image.bin", "--gang", "two"},     //
      {"auto", "image.bin", "--buffer", "96"},    // 64 or 128 KiB
      {"auto", "image.bin", "--lane", "middle"},  // both, even, odd
      {"auto", "image.bin", "--speed", "2"},      // no such option
      {"blank", "image.bin"},                     // blank takes no file
      {"read", "out.bin", "--load-at", "100"},    // read loads nothing
      {"blank", "--max-differences", "3"},        // only compare lists differences
  };
  for (const auto& args : cases) {
    const ParsedCommandLine p = parse(args);
    // A refused line must leave the command empty, so a caller cannot run one that was half
    // understood.
    EXPECT_FALSE(p.command.has_value()) << args[0];
    EXPECT_EQ(p.status, exitUsage) << args[0];
    EXPECT_FALSE(p.err.empty()) << args[0];
  }
}

TEST(CommandLine, HelpAndVersionEndWell) {
  const ParsedCommandLine help = parse({"--help"});
  EXPECT_EQ(help.status, exitOk);
  // Looks for the names and not for whole sentences, so the help may be reworded, but a command
  // dropped from it is noticed.
  for (const char* command : {"list", "blank", "program", "auto", "read", "verify", "compare"})
    EXPECT_NE(help.out.find(command), std::string::npos) << command;
  EXPECT_NE(help.out.find("Exit status"), std::string::npos);

  const ParsedCommandLine autoHelp = parse({"auto", "--help"});
  EXPECT_EQ(autoHelp.status, exitOk);
  for (const char* option : {"--maker", "--type", "--gang", "--algorithm", "--buffer", "--range", "--buffer-start",
                             "--lane", "--load-at", "--json", "--quiet"})
    EXPECT_NE(autoHelp.out.find(option), std::string::npos) << option;

  const ParsedCommandLine version = parse({"--version"});
  EXPECT_EQ(version.status, exitOk);
  // Takes the number from the EPROG_VERSION macro, so a new version needs no change here.
  EXPECT_EQ(version.out, std::string("eprog ") + EPROG_VERSION + "\n");
}

TEST(CommandLine, OptionsAsTyped) {
  const ParsedCommandLine p = parse({"compare", "image.hex", "--maker", "intel", "--type", "27c256", "--gang", "8",
                                     "--algorithm", "quick-pulse", "--buffer", "128", "--range", "100-1FF",
                                     "--buffer-start", "8000", "--lane", "ODD", "--load-at", "0x10",
                                     "--max-differences", "5", "--json", "--quiet"});
  // Has to stop the test when parsing failed, since the next line dereferences the optional.
  ASSERT_TRUE(p.command.has_value()) << p.err;
  const CommandLine& c = *p.command;
  EXPECT_EQ(c.command, CliCommand::compare);
  EXPECT_EQ(c.file, "image.hex");
  // Maker, type, range and addresses are handed on as text in the user's own spelling; looking
  // them up and checking them against the chip comes later, in apply_selection_options() and
  // resolve_range().
  EXPECT_EQ(c.maker, "intel");
  EXPECT_EQ(c.type, "27c256");
  // The number of sockets as typed, unlike Selection::gang, which counts from 0.
  EXPECT_EQ(c.gang, 8);
  EXPECT_EQ(c.algorithm, "quick-pulse");
  EXPECT_EQ(c.bufferKiB, 128);
  EXPECT_EQ(c.range, "100-1FF");
  EXPECT_EQ(c.bufferStart, "8000");
  // The lane is the exception to text kept as typed: ODD arrives in lower case.
  EXPECT_EQ(c.lane, "odd");
  EXPECT_EQ(c.loadAt, "0x10");
  EXPECT_EQ(c.maxDifferences, 5u);
  EXPECT_TRUE(c.json);
  EXPECT_TRUE(c.quiet);

  // For list the word after the command is a maker and goes to listMaker, not to file.
  const ParsedCommandLine list = parse({"list", "NEC"});
  ASSERT_TRUE(list.command.has_value());
  EXPECT_EQ(list.command->command, CliCommand::list);
  EXPECT_EQ(list.command->listMaker, "NEC");
}

}  // namespace
