// SPDX-License-Identifier: GPL-3.0-or-later
#include "cli/command_line.h"

#include <CLI/CLI.hpp>
#include <sstream>

namespace {

// Turns argv into either a filled CommandLine or the text and exit status to end with. Each table
// row becomes a subcommand, with its summary and, if it has a file help text, a required FILE;
// list is registered by hand because it takes a maker instead. All subcommands write into the same
// CommandLine, and the callback of the chosen one records which command it was. Only simple limits
// are checked here, such as the gang count, while names and addresses pass through as typed.
struct CommandEntry {
  CliCommand command;
  const char* name;
  const char* summary;
  const char* fileHelp;  // nullptr: no FILE
};

// A new row is enough to make a subcommand and its name, but the command also needs its case in
// command_function in cli/chip_run.cpp.
constexpr CommandEntry commandTable[] = {
    {CliCommand::blank, "blank", "blank check every gang socket", nullptr},
    {CliCommand::program, "program", "program FILE into every gang socket, then verify each", "image to program"},
    {CliCommand::autoProgram, "auto", "blank check, program and verify every gang socket", "image to program"},
    {CliCommand::read, "read", "read socket 1 into the buffer and write it to FILE", "image file to write"},
    {CliCommand::verify, "verify", "verify every gang socket against FILE", "image to verify against"},
    {CliCommand::compare, "compare", "list the bytes of socket 1 that differ from FILE", "image to compare with"},
};

// The options every chip command takes: the selection (what epp.dat does not say, or says
// otherwise), the range and lane, and the report.
void add_chip_options(CLI::App& sub, CommandLine& c) {
  const char* selection = "Selection (default: epp.dat in the current folder)";
  // The options are bound to the fields of c, which must therefore outlive the parse. An optional
  // field stays empty when its option is not given, so that a missing option can be told from any
  // typed value.
  sub.add_option("--maker", c.maker, "chip maker as in the MANUFACTURER menu (case-insensitive)")->group(selection);
  sub.add_option("--type", c.type, "chip type as in the TYPE menu (case-insensitive)")->group(selection);
  sub.add_option("--gang", c.gang, "sockets programmed together")->check(CLI::Range(1, 8))->group(selection);
  sub.add_option("--algorithm", c.algorithm, "50ms, 10ms, 5ms, intelligent, interactive or quick-pulse")
      ->group(selection);
  sub.add_option("--buffer", c.bufferKiB, "memory buffer size in KiB")->check(CLI::IsMember({64, 128}))
      ->group(selection);

  const char* range = "Range (default: the whole chip, buffer start 0, both lanes)";
  // Kept as text because the digits are hexadecimal: 10 means sixteen here, which a plain integer
  // option would read as ten.
  sub.add_option("--range", c.range, "chip addresses START-END, hexadecimal")->group(range);
  sub.add_option("--buffer-start", c.bufferStart, "buffer address of the range's first byte, hexadecimal")
      ->group(range);
  // A transform rather than a check, so that the field gets the spelling of the list: EVEN is
  // stored as even, and later code can compare exact words.
  sub.add_option("--lane", c.lane, "both, even or odd buffer bytes (Y, E, O at the Ready prompt)")
      ->transform(CLI::IsMember({"both", "even", "odd"}, CLI::ignore_case))
      ->group(range);

  sub.add_flag("--wait", c.waitForCard, "wait for a card another eprog is using (without: end with status 2)")
      ->group("The card");

  const char* report = "Report";
  sub.add_flag("--json", c.json, "print one JSON document instead of the text report")->group(report);
  sub.add_flag("--quiet", c.quiet, "no progress bar on stderr")->group(report);
}

}  // namespace

const char* command_name(CliCommand command) {
  if (command == CliCommand::list) return "list";
  for (const CommandEntry& entry : commandTable) {
    if (entry.command == command) return entry.name;
  }
  return "?";
}

ParsedCommandLine parse_command_line(int argc, const char* const* argv) {
  CommandLine c;
  CLI::App app("Drives the gang E(E)PROM programmer. Without arguments: the menus.", "eprog");
  app.set_version_flag("--version", "eprog " EPROG_VERSION);
  // Exactly one subcommand: options alone, without a command, are a parse error and end with the
  // usage status.
  app.require_subcommand(1);
  app.footer(
      "Exit status: 0 every gang socket OK; 1 a socket failed; 2 usage or file error, or the card in\n"
      "use by another eprog (the card untouched); 3 the card (identification, over-current, a stalled\n"
      "timebase); 128+N a signal.\n"
      "Environment: EPROG_ADAPTER, EPROG_TRACE, EPROG_SIM_DIR, EPROG_SIM_SPEED as for the menus.");

  CLI::App* list = app.add_subcommand("list", "the chip catalogue: maker, type, family, Vpp, Vcc, algorithm, size");
  list->add_option("MAKER", c.listMaker, "only the types of this maker");
  list->callback([&c] { c.command = CliCommand::list; });

  for (const CommandEntry& entry : commandTable) {
    CLI::App* sub = app.add_subcommand(entry.name, entry.summary);
    if (entry.fileHelp) {
      sub->add_option("FILE", c.file, entry.fileHelp)->required();
      // READ fills the buffer from the chip and only writes FILE, so it has no load address.
      if (entry.command != CliCommand::read) {
        // The group text must stay equal to the one in add_chip_options, or the help shows this
        // option under a second heading.
        sub->add_option("--load-at", c.loadAt, "buffer address the file is loaded at, hexadecimal (default 0)")
            ->group("Range (default: the whole chip, buffer start 0, both lanes)");
      }
    }
    add_chip_options(*sub, c);
    if (entry.command == CliCommand::compare) {
      sub->add_option("--max-differences", c.maxDifferences, "differences listed before the count (default 64)")
          ->group("Report");
    }
    // The callback runs during app.parse, after this loop has ended, so it holds its own copy of
    // the command. It takes c by reference because the choice has to land there.
    const CliCommand command = entry.command;
    sub->callback([&c, command] { c.command = command; });
  }

  ParsedCommandLine parsed;
  try {
    // CLI11 throws for --help and --version too, so the catch below handles them as well as real
    // errors; app.exit sorts the text into out or err.
    app.parse(argc, argv);
  } catch (const CLI::ParseError& e) {
    std::ostringstream out;
    std::ostringstream err;
    const int code = app.exit(e, out, err);
    parsed.out = out.str();
    parsed.err = err.str();
    // Help and version end well; every other parse failure is a usage error.
    parsed.status = code == static_cast<int>(CLI::ExitCodes::Success) ? exitOk : exitUsage;
    return parsed;
  }
  // Set only after a parse without exception: run_command_line takes an empty command as the sign
  // to print the texts and end.
  parsed.command = c;
  return parsed;
}
