// SPDX-License-Identifier: GPL-3.0-or-later
// READ: the range of socket 1 into the buffer, at the addresses PROGRAM would take it from.
#include "operations/chip_passes.h"
#include "platform/key_codes.h"

bool read_run(ChipRun& run) {
  const OperationContext& ctx = run.ctx;
  Console& c = ctx.console;
  c.put_text("Reading .....");
  ctx.driver.chip_select_socket(0);
  read_pass(run);
  clear_progress(ctx);
  c.set_cursor(13, 41);
  c.put_text(" Ok !");
  ctx.driver.adapter_reset();
  c.put_char(bel);
  ctx.checksumStale = true;
  show_range_box(ctx);
  return false;
}

void read_pass(ChipRun& run) {
  const OperationContext& ctx = run.ctx;
  AdapterDriver& d = ctx.driver;
  const OperationRange& r = ctx.range;
  ReadOutcome& outcome = run.result.read.emplace();
  run.progressCount = 0;
  if (ctx.observer) ctx.observer->pass_started(PassKind::read);
  d.chip_power_on();
  d.chip_enter_read_mode();
  for (uint32_t a = r.chipStart; a < r.chipEnd + 1; ++a) {
    progress_tick(run, a, 256);
    set_chip_address(ctx, a);
    // Unlike the other passes READ does not wrap a range that runs past the buffer's end: it fills
    // the buffer to the end and leaves the beginning as it was.
    const uint32_t offset = a - r.chipStart + r.bufferStart;
    if (offset >= ctx.buffer.sizeBytes) continue;
    const uint8_t value = ctx.demoMode ? 0xff : d.chip_read_byte();
    buffer_byte(run, lane_index(run, offset)) = value;
    ++outcome.bytesStored;
  }
  if (ctx.observer) ctx.observer->pass_ended(PassKind::read);
}
