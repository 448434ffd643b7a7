// SPDX-License-Identifier: GPL-3.0-or-later
// COMPARE: every byte of socket 1 that differs from the buffer, listed on the whole screen.
#include "console/hex_text.h"
#include "operations/chip_passes.h"
#include "platform/key_codes.h"

namespace {

// "0005:3A-(0005:FF)  ": chip address and byte, buffer index and byte. text needs 24 bytes.
void format_entry(const CompareDifference& d, char* text) {
  char* p = text;
  // padded_hex ends its text with a NUL, which the next character overwrites because p moves on by
  // the length only. With two five-digit addresses the entry has 21 characters, so 22 bytes with
  // the final NUL.
  p += padded_hex(d.chipAddress, p);
  *p++ = ':';
  hex_byte_to_text(d.chipByte, p);
  p += 2;
  *p++ = '-';
  *p++ = '(';
  p += padded_hex(d.bufferIndex, p);
  *p++ = ':';
  hex_byte_to_text(d.bufferByte, p);
  p += 2;
  *p++ = ')';
  *p++ = ' ';
  *p++ = ' ';
  *p = '\0';
}

}  // namespace

// Needs the socket selected and read mode entered beforehand. chipByte is set even when the bytes
// agree.
bool compare_byte(ChipRun& run, uint32_t chipAddress, uint8_t& chipByte, uint32_t index) {
  set_chip_address(run.ctx, chipAddress);
  chipByte = run.ctx.driver.chip_read_byte();
  return chipByte != buffer_byte(run, index);
}

bool compare_listing(ChipRun& run) {
  const OperationContext& ctx = run.ctx;
  Console& c = ctx.console;
  AdapterDriver& d = ctx.driver;
  const OperationRange& r = ctx.range;
  c.put_text("Comparing .....");
  // The outcome exists before the first chip access, so a timebase stall partway through still
  // leaves the differences found so far in the result.
  CompareOutcome& outcome = run.result.compare.emplace();
  d.chip_power_on();
  d.chip_select_socket(0);
  d.chip_enter_read_mode();
  // The listing's header comes with the first difference; a 1-Mbit chip can differ at all 131072
  // addresses, and each is kept.
  uint16_t onLine = 0;
  if (ctx.observer) ctx.observer->pass_started(PassKind::compare);
  for (uint32_t a = r.chipStart; a < r.chipEnd + 1; ++a) {
    if (ctx.observer) ctx.observer->pass_at(a);
    const uint32_t index = buffer_index(run, a);
    uint8_t chipByte = 0;
    if (!compare_byte(run, a, chipByte, index)) continue;
    // Set before the listing clears the screen, as from here on the main menu is overwritten.
    ctx.redrawMenu = true;
    if (outcome.differences.empty()) {
      c.beep_twice();
      c.clear_window(0, 0, 24, 79);
      c.set_cursor(0, 0);
      c.put_text_stdout("Error at :\n");
      c.put_text_stdout("Press <ESC> to terminate display.\n");
      c.put_text_stdout("---------------------------------\n");
    }
    const CompareDifference& difference = outcome.differences.emplace_back(
        CompareDifference{a, chipByte, index, buffer_byte(run, index)});
    char entry[24];
    format_entry(difference, entry);
    c.put_text_stdout(entry);
    ++onLine;
    // An entry with two four-digit addresses takes 19 columns, so four fill 76 of the 80; with one
    // five-digit address, four would take all 80. The test below uses >= because the limit can
    // drop in mid-line: three short entries followed by a long one make 4 against a limit of 3.
    const uint16_t lineLimit = (a >= 0x10000 || index >= 0x10000) ? 3 : 4;
    if (onLine >= lineLimit) {
      c.put_text_stdout("\n");
      onLine = 0;
    }
    // The keyboard is polled only after a listed difference. Another key is taken and dropped, and
    // the listing goes on.
    if (c.key_waiting() && c.get_key() == keyEsc) {
      // ESC at the last address stops nothing: the whole range has been compared by then.
      outcome.stoppedByUser = a != r.chipEnd;
      break;
    }
  }
  if (ctx.observer) ctx.observer->pass_ended(PassKind::compare);
  if (outcome.differences.empty()) {
    c.set_cursor(13, 41);
    c.put_text(" Ok !");
    // The table gives COMPARE no reaction after a run, so both ways out reset the adapter
    // themselves.
    d.adapter_reset();
    c.put_char(bel);
    return false;
  }
  d.adapter_reset();
  c.put_text_stdout("\n\nPress any key to back to main menu\n");
  c.get_key();
  return true;
}
