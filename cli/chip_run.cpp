// SPDX-License-Identifier: GPL-3.0-or-later
#include "cli/chip_run.h"

#include <algorithm>

#include "cli/detached_terminal.h"
#include "cli/pass_watch.h"
#include "cli/text_report.h"
#include "console/console.h"
#include "operations/chip_commands.h"

namespace {

using ChipCommandFn = std::optional<OperationResult> (*)(const OperationContext&);

// Picks the operation that run_chip_command calls through the returned pointer. list has no chip
// operation and gives nullptr, which the caller does not test for, so list has to be dealt with
// before a run gets here, as run_command_line does.
ChipCommandFn command_function(CliCommand command) {
  switch (command) {
    case CliCommand::blank: return blank_check_command;
    case CliCommand::program: return program_command;
    case CliCommand::autoProgram: return auto_command;
    case CliCommand::read: return read_command;
    case CliCommand::verify: return verify_command;
    case CliCommand::compare: return compare_command;
    case CliCommand::list: break;
  }
  return nullptr;
}

// The key that DetachedTerminal returns at its first key wait: E for the even lane, O for the odd
// lane, Y for no lane.
int run_key(CliCommand command, InterleaveMode lane) {
  // BLANK CHECK has no lanes: its prompt takes Y alone, and blank is blank in either lane.
  if (command == CliCommand::blank) return 'Y';
  return lane == InterleaveMode::even ? 'E' : lane == InterleaveMode::odd ? 'O' : 'Y';
}

std::vector<SocketOutcome> outcomes(const SocketChecks& checks) {
  std::vector<SocketOutcome> out;
  for (const SocketCheck& c : checks.sockets) out.push_back(SocketOutcome{c.socket, c.ok, c.firstFailingAddress});
  return out;
}

}  // namespace

// Expects report.command to be set already, because the programmed flag depends on it. The passes
// keep the order of times, and conclude comes last, once passes, differences and card problem are
// filled in.
void fill_report(RunReport& report, const OperationResult& result, const std::vector<PassTime>& times,
                 uint32_t maxDifferences) {
  for (const PassTime& t : times) {
    PassReport pass{pass_name(t.pass), t.wall_s, t.card_s, {}};
    if (t.pass == PassKind::blankCheck && result.blankCheck) pass.sockets = outcomes(*result.blankCheck);
    if (t.pass == PassKind::verify && result.verify) pass.sockets = outcomes(*result.verify);
    report.passes.push_back(std::move(pass));
  }
  // Only AUTO can end without programming: when its blank check stops the run there is no program
  // result and the flag is false. For every other command it is true.
  report.programmed = report.command != CliCommand::autoProgram || result.program.has_value();
  if (result.compare) {
    const std::vector<CompareDifference>& all = result.compare->differences;
    // The count covers all differences, the list only the first ones: 200 found with a maximum of
    // 64 gives a count of 200 and 64 entries.
    report.differenceCount = uint32_t(all.size());
    const auto kept = static_cast<std::ptrdiff_t>(std::min<size_t>(all.size(), maxDifferences));
    report.differences.assign(all.begin(), all.begin() + kept);
  }
  if (result.timebaseStalled) {
    report.cardProblem = "the card's timebase stopped answering; the supplies are off";
  } else if (result.overCurrent()) {
    // Reads result.program, so this branch relies on overCurrent() being true only when there is a
    // program result.
    report.cardProblem = "Vcc or Vpp over current at " + hex_address(result.program->pass.lastAddress) +
                         "; the supplies are off";
  }
  conclude(report);
}

RunReport run_chip_command(const ChipCommand& command, MemoryBuffer& buffer, AdapterDriver& driver, PortIo& ports,
                           ProgressBar& progress, uint32_t& bytesRead) {
  RunReport report;
  report.command = command.command;
  report.selection = command.selection;
  report.range = command.range;
  report.lane = command.lane;

  DetachedTerminal terminal(run_key(command.command, command.lane));
  Console console(terminal);
  OperationRange range = command.range;
  bool checksumStale = true;
  bool redrawMenu = false;
  // The context below takes the address of this watch, so it must be built first and outlive the
  // operation call.
  PassWatch watch(ports, progress, range);
  const OperationContext ctx{console, driver, buffer.bytes(), command.selection, range, checksumStale,
                             report.bufferChecksum, redrawMenu, false, &watch};

  const std::optional<OperationResult> result = command_function(command.command)(ctx);
  // Completes the times before the report is built from them; with no pass open it does nothing. A
  // ProgramAbort skips this and the reset below, and the catch in run_on_card then switches the
  // adapter off.
  watch.close_open_pass();
  // A stalled timebase or over-current already switched the supplies off; this makes sure of it
  // on every other way out too.
  driver.adapter_reset();
  // Zero when the operation did not run or has no read result; run_on_card takes zero after READ
  // as nothing read and writes no file.
  bytesRead = result && result->read ? result->read->bytesStored : 0;
  if (result) {
    fill_report(report, *result, watch.times(), command.maxDifferences);
  } else {
    report.cardProblem = "the operation did not run";
    conclude(report);
  }
  return report;
}
