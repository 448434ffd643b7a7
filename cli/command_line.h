// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// What a command line asks for, as parsed from argv: the command, its file, the selection and
// range options and how to report. Values are kept as typed; cli/selection_options and
// cli/range_options check them against the catalogue and the chip.
#include <cstdint>
#include <optional>
#include <string>

enum class CliCommand { list, blank, program, autoProgram, read, verify, compare };

struct CommandLine {
  CliCommand command = CliCommand::list;
  std::string file;       // the image of program, auto, verify, compare; the output of read
  std::string listMaker;  // list: only this maker's types (empty: every maker)

  std::optional<std::string> maker;
  std::optional<std::string> type;
  std::optional<int> gang;  // 1..8
  std::optional<std::string> algorithm;
  std::optional<int> bufferKiB;  // 64 or 128

  std::optional<std::string> range;        // START-END, chip addresses in hex
  std::optional<std::string> bufferStart;  // hex
  std::string lane = "both";
  std::string loadAt = "0";  // hex

  bool waitForCard = false;  // a card another process holds: wait for it instead of ending

  bool json = false;
  bool quiet = false;
  uint32_t maxDifferences = 64;
};

// Exit statuses of a command-line run.
inline constexpr int exitOk = 0;
inline constexpr int exitSocketFailed = 1;
inline constexpr int exitUsage = 2;
inline constexpr int exitCard = 3;

// Either a command to run, or what to print and the status to end with: --help and --version
// (status 0, text for stdout), or a usage error (status 2, text for stderr).
struct ParsedCommandLine {
  std::optional<CommandLine> command;
  int status = exitOk;
  std::string out;
  std::string err;
};

ParsedCommandLine parse_command_line(int argc, const char* const* argv);

// The name of a command as typed and as reports call it.
const char* command_name(CliCommand command);
