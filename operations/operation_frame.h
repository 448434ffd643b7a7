// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// What the six chip operations share: the panel and its range box, the Ready prompt, the range
// prompts, the chip-to-buffer address mapping, the progress field and the per-socket result lines.
#include <cstdint>
#include <optional>

#include "operations/operation_context.h"
#include "operations/operation_result.h"

// One run of an operation: the lane chosen at the Ready prompt, the pass's progress counter and
// what the run has found so far.
struct ChipRun {
  explicit ChipRun(const OperationContext& context, InterleaveMode mode = InterleaveMode::none)
      : ctx(context), interleave(mode) {}

  OperationContext ctx;
  InterleaveMode interleave = InterleaveMode::none;
  uint32_t progressCount = 0;
  OperationResult result{};
};

// A per-socket pass: the chip address of the first bad byte, none when the whole range was good.
using SocketPass = std::optional<uint32_t> (*)(ChipRun& run);

// The buffer byte for a chip address of this run. An index that the lane doubling, or a chip far
// larger than the buffer, puts at or past the buffer's end is taken modulo the buffer size, so it
// always names a byte inside the buffer and even stays even, odd stays odd.
uint32_t buffer_index(const ChipRun& run, uint32_t chipAddress);
// The lane mapping of one buffer offset, brought into the buffer the same way.
uint32_t lane_index(const ChipRun& run, uint32_t offset);
uint8_t& buffer_byte(ChipRun& run, uint32_t index);

void show_range_box(const OperationContext& ctx);
void edit_ranges(const OperationContext& ctx);
void progress_tick(ChipRun& run, uint32_t chipAddress, uint32_t interval);
void clear_progress(const OperationContext& ctx);
// The result line of one socket (row 14 + socket), with a beep when it failed.
void report_socket(const OperationContext& ctx, const SocketCheck& check);
// Runs the pass on every gang socket in turn into `into`, each socket's line drawn as soon as its
// pass ends.
const SocketChecks& check_all_sockets(ChipRun& run, PassKind kind, SocketPass pass, std::optional<SocketChecks>& into);

// Presents a chip address as the driver takes it, in two 16-bit halves.
void set_chip_address(const OperationContext& ctx, uint32_t chipAddress);

// "0005", "0FFF", "1FFFF": at least four upper-case digits. text needs 9 bytes; returns the length.
int padded_hex(uint32_t value, char* text);

// What the Ready prompt does after a range change, a key it does not know, or a run.
enum class Reaction { none, resetThenBeep, beepThenReset };

struct OperationTraits {
  OperationKind kind;
  const char* title;
  const char* prompt;
  bool lanes;             // E and O start a run as well as Y
  Reaction afterRanges;
  Reaction afterOtherKey;
  Reaction afterRun;
  bool writesBuffer;      // an interrupted run leaves a changed buffer behind
  // The run itself, with the status lines cleared and the cursor at row 12, column 41. True when
  // the operation is to be left at once.
  bool (*run)(ChipRun& run);
};

// The whole operation: panel, type check, range box, Ready prompt loop, leaving. Returns what the
// last run found (none when the user left without a run).
std::optional<OperationResult> run_operation(const OperationContext& ctx, const OperationTraits& op);
