// SPDX-License-Identifier: GPL-3.0-or-later
// VERIFY and BLANK CHECK: each socket on its own, from power-up to the first bad byte.
#include "operations/chip_passes.h"

namespace {

// The erased state of every family, EEPROMs included.
constexpr uint8_t erasedByte = 0xff;

template <typename Expected>
uint16_t read_compare_pass(ChipRun& run, uint32_t& errorAddress, Expected expected) {
  AdapterDriver& d = run.ctx.driver;
  const OperationRange& r = run.ctx.range;
  run.progressCount = 0;
  d.chip_power_on();
  d.chip_enter_read_mode();
  for (uint32_t a = r.chipStart; a < r.chipEnd + 1; ++a) {
    progress_tick(run, a, 256);
    set_chip_address(run.ctx, a);
    errorAddress = a;
    if (d.chip_read_byte() != expected(a)) return 1;
  }
  return 0;
}

}  // namespace

uint16_t verify_pass(ChipRun& run, uint32_t& errorAddress) {
  return read_compare_pass(run, errorAddress, [&](uint32_t a) { return buffer_byte(run, buffer_index(run, a)); });
}

uint16_t blank_pass(ChipRun& run, uint32_t& errorAddress) {
  return read_compare_pass(run, errorAddress, [](uint32_t) { return erasedByte; });
}

bool verify_run(ChipRun& run) {
  run.ctx.console.put_text("Verifying .....");
  check_all_sockets(run, verify_pass, run.result.verify);
  return false;
}

bool blank_check_run(ChipRun& run) {
  run.ctx.console.put_text("Blank checking .....");
  check_all_sockets(run, blank_pass, run.result.blankCheck);
  return false;
}
