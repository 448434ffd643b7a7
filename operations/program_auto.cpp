// SPDX-License-Identifier: GPL-3.0-or-later
// PROGRAM and AUTO: every gang socket takes each pulse together and is read back on its own.
#include "operations/chip_passes.h"
#include "operations/selection_settings.h"
#include "platform/key_codes.h"

namespace {

// The bytes of the operation's range, from the buffer as the run's lane maps them.
class RangeFromBuffer : public ProgramRange {
 public:
  explicit RangeFromBuffer(ChipRun& run) : ProgramRange(run.ctx.range.chipStart, run.ctx.range.chipEnd), run_(run) {}
  uint8_t value(uint32_t chipAddress) const override { return buffer_byte(run_, buffer_index(run_, chipAddress)); }

 private:
  ChipRun& run_;
};

}  // namespace

bool program_run(ChipRun& run) {
  Console& c = run.ctx.console;
  c.put_text("Programming .....");
  program_pass(run);
  c.set_cursor(13, 41);
  c.put_text("Verifying .....");
  check_all_sockets(run, PassKind::verify, verify_pass, run.result.verify);
  return false;
}

const ProgramOutcome& program_pass(ChipRun& run) {
  const OperationContext& ctx = run.ctx;
  ProgramOutcome& outcome = run.result.program.emplace();
  run.progressCount = 0;
  if (ctx.observer) ctx.observer->pass_started(PassKind::program);
  const ProgrammingMethod method = programming_method_of(ctx.selection);
  outcome.pass = program_gang_pass(ctx.driver, method, RangeFromBuffer(run), outcome.socketActive, [&](uint32_t a) {
    // Kept here as well: a timebase that stalls inside the pass leaves no pass result behind.
    outcome.pass.lastAddress = a;
    ++outcome.pass.bytesTaken;
    progress_tick(run, a, 128);
  });
  outcome.finished = true;
  if (ctx.observer) ctx.observer->pass_ended(PassKind::program);
  if (outcome.pass.overCurrent()) {
    ctx.console.set_cursor(22, 42);
    ctx.console.put_text("[ Vcc or Vpp over current !]");
  }
  clear_progress(ctx);
  return outcome;
}

bool auto_run(ChipRun& run) {
  const OperationContext& ctx = run.ctx;
  Console& c = ctx.console;
  c.put_text("Blank checking .....");
  if (check_all_sockets(run, PassKind::blankCheck, blank_pass, run.result.blankCheck).all_ok()) {
    c.clear_window(14, 41, 22, 78);
    c.set_cursor(13, 41);
    c.put_text("Programming .....");
    program_pass(run);
    c.set_cursor(13, 41);
    c.put_text("Verifying .....");
    check_all_sockets(run, PassKind::verify, verify_pass, run.result.verify);
    c.put_char(bel);
    ctx.driver.adapter_reset();
  }
  ctx.driver.adapter_reset();
  return false;
}
