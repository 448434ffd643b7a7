// PROGRAM and AUTO: every gang socket takes each pulse together and is read back on its own.
#include "catalogue/catalogue.h"
#include "operations/chip_passes.h"
#include "platform/key_codes.h"

namespace {

constexpr uint8_t erasedByte = 0xff;
// A byte gets at most 26 main pulses: another one follows a mismatch while k is at most 24.
constexpr int lastRetryCount = 24;
constexpr uint16_t interactivePulseUnits = 10;
constexpr uint16_t overCurrent = 255;

bool any_socket_active(const ChipRun& run) {
  for (bool active : run.socketActive) {
    if (active) return true;
  }
  return false;
}

// Pulses the byte until every position still in play reads it back, or a position is given up
// after 26 pulses. Returns the pulse counter k (pulses given minus one).
int pulse_until_read_back(ChipRun& run, uint8_t b) {
  AdapterDriver& d = run.ctx.driver;
  int k = 0;
  for (;;) {
    d.chip_set_pulse_units(1);
    d.chip_program_pulse(b);
    bool again = false;
    for (int p = 0; p < 8 && !again; ++p) {
      if (!run.socketActive[p] || d.chip_read_socket(socketSelectPatterns[p]) == b) continue;
      if (k <= lastRetryCount) {
        ++k;
        again = true;
      } else {
        run.socketActive[p] = false;
      }
    }
    if (!again) return k;
  }
}

}  // namespace

bool program_run(ChipRun& run) {
  Console& c = run.ctx.console;
  c.put_text("Programming .....");
  program_pass(run);
  c.set_cursor(13, 41);
  c.put_text("Verifying .....");
  check_all_sockets(run, verify_pass);
  return false;
}

uint16_t program_byte(ChipRun& run, uint32_t index) {
  const OperationContext& ctx = run.ctx;
  AdapterDriver& d = ctx.driver;
  const uint8_t b = buffer_byte(run, index);
  // An EPROM byte left at FFh is already in the erased state; an EEPROM cell may hold anything.
  if (!family_is_eeprom(ctx.selection.family) && b == erasedByte) return 0;
  if (ctx.selection.algorithm == algorithmInteractive) {
    d.chip_set_pulse_units(interactivePulseUnits);
    d.chip_program_pulse(b);
    return 0;
  }
  const int k = pulse_until_read_back(run, b);
  if (ctx.selection.algorithm == algorithmIntelligent) {
    d.chip_set_pulse_units(static_cast<uint16_t>(3 * k + 3));
    d.chip_program_pulse(b);
  } else if (ctx.selection.algorithm == algorithmQuickPulse) {
    d.chip_set_pulse_units(static_cast<uint16_t>(k + 1));
    d.chip_program_pulse(b);
  }
  if (d.adapter_over_current() == overCurrent) {
    ctx.console.set_cursor(22, 42);
    ctx.console.put_text("[ Vcc or Vpp over current !]");
    return 1;
  }
  return any_socket_active(run) ? 0 : 1;
}

void program_pass(ChipRun& run) {
  const OperationContext& ctx = run.ctx;
  const OperationRange& r = ctx.range;
  for (bool& active : run.socketActive) active = true;
  run.progressCount = 0;
  ctx.driver.chip_power_on();
  ctx.driver.chip_enter_program_mode();
  for (uint32_t a = r.chipStart; a < r.chipEnd + 1; ++a) {
    progress_tick(run, a, 128);
    set_chip_address(ctx, a);
    if (program_byte(run, buffer_index(run, a)) == 1) break;
  }
  clear_progress(ctx);
}

bool auto_run(ChipRun& run) {
  const OperationContext& ctx = run.ctx;
  Console& c = ctx.console;
  c.put_text("Blank checking .....");
  bool allBlank = true;
  for (uint16_t s = 0; s <= ctx.selection.gang && s < 8; ++s) {
    ctx.driver.chip_select_socket(s);
    uint32_t address = 0;
    const uint16_t failed = blank_pass(run, address);
    report_socket(ctx, s, failed, address);
    if (failed) allBlank = false;
  }
  if (allBlank) {
    c.clear_window(14, 41, 22, 78);
    c.set_cursor(13, 41);
    c.put_text("Programming .....");
    program_pass(run);
    c.set_cursor(13, 41);
    c.put_text("Verifying .....");
    check_all_sockets(run, verify_pass);
    c.put_char(bel);
    ctx.driver.adapter_reset();
  }
  ctx.driver.adapter_reset();
  return false;
}
