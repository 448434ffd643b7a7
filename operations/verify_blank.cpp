// SPDX-License-Identifier: GPL-3.0-or-later
// VERIFY and BLANK CHECK: each socket on its own, from power-up to the first bad byte.
#include "operations/chip_passes.h"

#include "catalogue/device_codes.h"

namespace {

// Reads upwards and stops at the first mismatch, so later bad bytes go unreported; expected is
// asked once per address, with the chip address rather than a buffer index.
template <typename Expected>
std::optional<uint32_t> read_compare_pass(ChipRun& run, Expected expected) {
  AdapterDriver& d = run.ctx.driver;
  const OperationRange& r = run.ctx.range;
  run.progressCount = 0;
  d.chip_power_on();
  d.chip_enter_read_mode();
  // chipEnd is inclusive: 0 to 0FFF reads 4096 bytes.
  for (uint32_t a = r.chipStart; a < r.chipEnd + 1; ++a) {
    progress_tick(run, a, 256);
    set_chip_address(run.ctx, a);
    if (d.chip_read_byte() != expected(a)) return a;
  }
  return std::nullopt;
}

}  // namespace

std::optional<uint32_t> verify_pass(ChipRun& run) {
  // Uses the same mapping as programming, so an even or odd run is checked against the very bytes
  // it was programmed from.
  return read_compare_pass(run, [&](uint32_t a) { return buffer_byte(run, buffer_index(run, a)); });
}

std::optional<uint32_t> blank_pass(ChipRun& run) {
  return read_compare_pass(run, [](uint32_t) { return erasedByte; });
}

bool verify_run(ChipRun& run) {
  run.ctx.console.put_text("Verifying .....");
  check_all_sockets(run, PassKind::verify, verify_pass, run.result.verify);
  return false;
}

bool blank_check_run(ChipRun& run) {
  run.ctx.console.put_text("Blank checking .....");
  // The verdict goes into run.result; false only keeps the operation open, even when a socket
  // failed.
  check_all_sockets(run, PassKind::blankCheck, blank_pass, run.result.blankCheck);
  return false;
}
