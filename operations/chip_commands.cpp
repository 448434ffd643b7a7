// The six operations as rows of one table: title, Ready prompt, the run keys, what follows a range
// change, an unknown key and a run, and the run itself.
#include "operations/chip_commands.h"

#include "operations/chip_passes.h"

namespace {

constexpr const char* lanesPrompt = "Ready (Yes/Even/Odd/C/<ESC>)?";
constexpr Reaction none = Reaction::none;
constexpr Reaction resetBeep = Reaction::resetThenBeep;
constexpr Reaction beepReset = Reaction::beepThenReset;

enum class Operation { blankCheck, program, autoProgram, read, verify, compare };

// title, prompt, lanes, after C, after another key, after a run, writes the buffer, run
constexpr OperationTraits operationSpecs[] = {
    {"   BLANK CHECK :", "Ready to check (Y/C/<ESC>)?", false, resetBeep, resetBeep, resetBeep, false, blank_check_run},
    {"   PROGRAM :", lanesPrompt, true, resetBeep, resetBeep, resetBeep, false, program_run},
    {"   AUTO :", lanesPrompt, true, none, none, none, false, auto_run},
    {"   READ :", lanesPrompt, true, none, none, none, true, read_run},
    {"   VERIFY :", lanesPrompt, true, beepReset, beepReset, beepReset, false, verify_run},
    {"   COMPARE :", lanesPrompt, true, none, none, none, false, compare_listing},
};

void run(const OperationContext& ctx, Operation op) { run_operation(ctx, operationSpecs[static_cast<int>(op)]); }

}  // namespace

void blank_check_command(const OperationContext& ctx) { run(ctx, Operation::blankCheck); }
void program_command(const OperationContext& ctx) { run(ctx, Operation::program); }
void auto_command(const OperationContext& ctx) { run(ctx, Operation::autoProgram); }
void read_command(const OperationContext& ctx) { run(ctx, Operation::read); }
void verify_command(const OperationContext& ctx) { run(ctx, Operation::verify); }
void compare_command(const OperationContext& ctx) { run(ctx, Operation::compare); }
