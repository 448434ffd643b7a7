// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// What a command-line run found, whole: the selection and range it ran on, each pass with its
// per-socket results and times, COMPARE's differences, and the status it ends with. The text and
// JSON reports are two renderings of this one record.
#include <cstdint>
#include <string>
#include <vector>

#include "catalogue/selection.h"
#include "cli/command_line.h"
#include "operations/operation_frame.h"
#include "operations/operation_result.h"
#include "catalogue/operation_range.h"

struct SocketOutcome {
  uint16_t socket = 0;  // 0..7; reports count from 1, as the menus do
  bool ok = true;
  uint32_t errorAddress = 0;  // the first bad chip address when not ok
};

struct PassReport {
  std::string name;     // "blank check", "program", "verify", "read", "compare"
  double wall_s = 0;    // on this machine's clock
  double card_s = 0;    // on the card's: simulated time on the simulator, real time on the card
  std::vector<SocketOutcome> sockets;  // empty for the passes that report no socket (program)
};

using Difference = CompareDifference;

// The last word on a socket: the first pass that found it bad, or ok.
struct SocketVerdict {
  uint16_t socket = 0;
  bool ok = true;
  std::string pass;  // the pass that found the error
  uint32_t errorAddress = 0;
};

struct RunReport {
  CliCommand command = CliCommand::blank;
  std::string file;
  Selection selection{};
  OperationRange range{};
  InterleaveMode lane = InterleaveMode::none;
  uint16_t bufferChecksum = 0;

  std::vector<PassReport> passes;
  std::vector<SocketVerdict> sockets;
  bool programmed = true;  // false when AUTO found a socket not blank and stopped

  std::vector<Difference> differences;  // at most maxDifferences
  uint32_t differenceCount = 0;

  std::string cardProblem;  // over-current, a stalled timebase: the run ended there
  int status = exitOk;
};

// The verdict per gang socket from the passes, and the exit status from the verdicts and the card.
void conclude(RunReport& report);
