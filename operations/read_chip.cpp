// READ: the range of socket 1 into the buffer, at the addresses PROGRAM would take it from.
#include "operations/chip_passes.h"
#include "platform/key_codes.h"

namespace {


}  // namespace

bool read_run(ChipRun& run) {
  Eprog& e = run.e;
  Console& c = e.console;
  c.put_text("Reading .....");
  e.driver.chip_select_socket(0);
  read_pass(run);
  clear_progress(e);
  c.set_cursor(13, 41);
  c.put_text(" Ok !");
  e.driver.adapter_reset();
  c.put_char(bel);
  e.flags.checksumStale = true;
  show_range_box(e);
  return false;
}

void read_pass(ChipRun& run) {
  Eprog& e = run.e;
  AdapterDriver& d = e.driver;
  const OperationRange& r = e.range;
  run.progressCount = 0;
  d.chip_power_on();
  d.chip_enter_read_mode();
  for (uint32_t a = r.chipStart; a < r.chipEnd + 1; ++a) {
    progress_tick(run, a, 256);
    set_chip_address(e, a);
    // Unlike the other passes READ does not wrap a range that runs past the buffer's end: it fills
    // the buffer to the end and leaves the beginning as it was.
    const uint32_t offset = a - r.chipStart + r.bufferStart;
    if (offset >= e.buffer.sizeBytes) continue;
    const uint8_t value = e.flags.DemoMode ? 0xff : d.chip_read_byte();
    buffer_byte(run, lane_index(run, offset)) = value;
  }
}
