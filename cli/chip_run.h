// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// One chip command on the card: the operation the menus' Ready prompt starts with Y, E or O, run
// once on a panel nobody sees, its passes timed on this machine's clock and the card's and shown
// on the progress bar. The report is built from the run's own results.
#include "adapter/adapter_driver.h"
#include "buffer/memory_buffer.h"
#include "catalogue/selection.h"
#include "cli/pass_watch.h"
#include "cli/progress_bar.h"
#include "cli/run_report.h"
#include "operations/operation_result.h"
#include "platform/port_io.h"

struct ChipCommand {
  CliCommand command = CliCommand::blank;
  const Selection& selection;
  OperationRange range{};
  InterleaveMode lane = InterleaveMode::none;
  uint32_t maxDifferences = 64;
};

// The driver has the selection and the card answered its identification. Ends with the supplies
// off. A signal unwinds as ProgramAbort from the driver's next port access. bytesRead gets what
// READ stored in the buffer.
RunReport run_chip_command(const ChipCommand& command, MemoryBuffer& buffer, AdapterDriver& driver, PortIo& ports,
                           ProgressBar& progress, uint32_t& bytesRead);

// The report of one run from what it found and how long its passes took: the per-socket results
// of each pass, AUTO's stop at a socket not blank, COMPARE's differences (the first maxDifferences
// listed), and a stalled timebase or over-current as the card's problem.
void fill_report(RunReport& report, const OperationResult& result, const std::vector<PassTime>& times,
                 uint32_t maxDifferences);
