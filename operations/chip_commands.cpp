// SPDX-License-Identifier: GPL-3.0-or-later
// The six operations as rows of one table: title, Ready prompt, the run keys, what follows a range
// change, an unknown key and a run, and the run itself.
#include "operations/chip_commands.h"

#include <iterator>

#include "operations/chip_passes.h"

namespace {

constexpr const char* lanesPrompt = "Ready (Yes/Even/Odd/C/<ESC>)?";
constexpr Reaction none = Reaction::none;
constexpr Reaction resetBeep = Reaction::resetThenBeep;
constexpr Reaction beepReset = Reaction::beepThenReset;

// kind, title, prompt, lanes, after C, after another key, after a run, writes the buffer, run
constexpr OperationTraits operationTable[] = {
    {OperationKind::blankCheck, "   BLANK CHECK :", "Ready to check (Y/C/<ESC>)?", false, resetBeep, resetBeep, resetBeep, false, blank_check_run},
    {OperationKind::program, "   PROGRAM :", lanesPrompt, true, resetBeep, resetBeep, resetBeep, false, program_run},
    {OperationKind::autoProgram, "   AUTO :", lanesPrompt, true, none, none, none, false, auto_run},
    {OperationKind::read, "   READ :", lanesPrompt, true, none, none, none, true, read_run},
    {OperationKind::verify, "   VERIFY :", lanesPrompt, true, beepReset, beepReset, beepReset, false, verify_run},
    {OperationKind::compare, "   COMPARE :", lanesPrompt, true, none, none, none, false, compare_listing},
};

constexpr bool tableInKindOrder() {
  for (int i = 0; i < static_cast<int>(std::size(operationTable)); ++i) {
    if (static_cast<int>(operationTable[i].kind) != i) return false;
  }
  return true;
}
static_assert(tableInKindOrder(), "operationTable is indexed by OperationKind");

std::optional<OperationResult> run(const OperationContext& ctx, OperationKind op) {
  return run_operation(ctx, operationTable[static_cast<int>(op)]);
}

}  // namespace

std::optional<OperationResult> blank_check_command(const OperationContext& ctx) { return run(ctx, OperationKind::blankCheck); }
std::optional<OperationResult> program_command(const OperationContext& ctx) { return run(ctx, OperationKind::program); }
std::optional<OperationResult> auto_command(const OperationContext& ctx) { return run(ctx, OperationKind::autoProgram); }
std::optional<OperationResult> read_command(const OperationContext& ctx) { return run(ctx, OperationKind::read); }
std::optional<OperationResult> verify_command(const OperationContext& ctx) { return run(ctx, OperationKind::verify); }
std::optional<OperationResult> compare_command(const OperationContext& ctx) { return run(ctx, OperationKind::compare); }
