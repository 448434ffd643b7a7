// SPDX-License-Identifier: GPL-3.0-or-later
#include "cli/run_report.h"

// Rebuilds the socket verdicts from the passes, then derives the exit status from them. A socket
// keeps its first failure in pass order, and compare differences count against it only if no pass
// failed it. A card problem is tested last and so overrides the socket status.
void conclude(RunReport& report) {
  report.sockets.clear();
  const uint16_t gang = report.selection.gang;
  // COMPARE and READ work on socket 1 alone; the other commands on every gang socket.
  const bool socketOneOnly = report.command == CliCommand::compare || report.command == CliCommand::read;
  // gang is the index of the last socket, not a count: 3 covers sockets 0 to 3.
  const uint16_t last = socketOneOnly ? 0 : gang;
  for (uint16_t s = 0; s <= last && s < 8; ++s) {
    SocketVerdict verdict{s, true, "", 0};
    for (const PassReport& pass : report.passes) {
      for (const SocketOutcome& outcome : pass.sockets) {
        if (outcome.socket != s || outcome.ok || !verdict.ok) continue;
        verdict = SocketVerdict{s, false, pass.name, outcome.errorAddress};
      }
    }
    if (report.command == CliCommand::compare && report.differenceCount > 0 && verdict.ok) {
      verdict = SocketVerdict{s, false, "compare", report.differences.empty() ? 0 : report.differences[0].chipAddress};
    }
    report.sockets.push_back(verdict);
  }
  report.status = exitOk;
  for (const SocketVerdict& v : report.sockets) {
    if (!v.ok) report.status = exitSocketFailed;
  }
  if (!report.cardProblem.empty()) report.status = exitCard;
}
