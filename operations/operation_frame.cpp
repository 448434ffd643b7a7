// SPDX-License-Identifier: GPL-3.0-or-later
#include "operations/operation_frame.h"

#include <chrono>

#include "console/hex_text.h"
#include "catalogue/catalogue.h"
#include "platform/key_codes.h"

namespace {

// The range prompts take at most five characters: the longest chip or buffer address is 1FFFF.
constexpr int rangeInputSize = 6;

}  // namespace

// Maps an offset to every second buffer byte for the even and odd lanes: offset 3 gives 6 or 7.
// The result wraps at the buffer size, so in a 64 KiB buffer offset 8000h of the even lane lands
// on 0.
uint32_t lane_index(const ChipRun& run, uint32_t offset) {
  const uint32_t size = run.ctx.buffer.sizeBytes;
  uint32_t index = offset;
  switch (run.interleave) {
    case InterleaveMode::none: break;
    case InterleaveMode::even: index = 2 * offset; break;
    case InterleaveMode::odd: index = 2 * offset + 1; break;
  }
  return index % size;
}

// The wrap comes before the lane is applied. With chipStart 0, bufferStart FFF0h and a 64 KiB
// buffer, chip address 20h gives 10010h, wrapped to 10h: index 10h without a lane, 20h for even,
// 21h for odd. If one subtraction is not enough, as with a chip larger than the buffer, the modulo
// in lane_index does the rest.
uint32_t buffer_index(const ChipRun& run, uint32_t chipAddress) {
  const OperationRange& r = run.ctx.range;
  const uint32_t size = run.ctx.buffer.sizeBytes;
  uint32_t offset = chipAddress - r.chipStart + r.bufferStart;
  if (offset >= size) offset -= size;
  return lane_index(run, offset);
}

// Gives a reference into the buffer itself, so assigning to it changes the buffer. The modulo
// keeps the address below sizeBytes, as BufferBytes::at requires.
uint8_t& buffer_byte(ChipRun& run, uint32_t index) {
  return run.ctx.buffer.at(index % run.ctx.buffer.sizeBytes);
}

void set_chip_address(const OperationContext& ctx, uint32_t chipAddress) {
  ctx.driver.chip_set_address(static_cast<uint16_t>(chipAddress & 0xffff), static_cast<uint16_t>(chipAddress >> 16));
}

// Writes at least four hex digits and returns the length without the NUL. For 5 the first loop
// puts three zeros and one digit follows: "0005"; 1FFFFh gets no zeros and five digits. text needs
// up to 9 bytes.
int padded_hex(uint32_t value, char* text) {
  int length = 0;
  for (uint32_t limit = 0x1000; limit >= 0x10 && value < limit; limit >>= 4) text[length++] = '0';
  int digits = 1;
  while (digits < 8 && (value >> (4 * digits)) != 0) ++digits;
  for (int i = digits - 1; i >= 0; --i) {
    text[length++] = hex_nibble_char(static_cast<uint8_t>((value >> (4 * i)) & 0x0f));
  }
  text[length] = '\0';
  return length;
}

void show_range_box(const OperationContext& ctx) {
  Console& c = ctx.console;
  const OperationRange& r = ctx.range;
  c.clear_window(5, 42, 10, 77);
  c.draw_frame(5, 42, 10, 77);
  const struct {
    const char* label;
    uint32_t value;
  } lines[] = {{"CHIP  STARTING  ADR: ", r.chipStart},
               {"CHIP    END     ADR: ", r.chipEnd},
               {"BUFFER STARTING ADR: ", r.bufferStart}};
  char text[9];
  int row = 6;
  for (const auto& line : lines) {
    c.set_cursor(row++, 44);
    c.put_text(line.label);
    padded_hex(line.value, text);
    c.put_text(text);
  }
  c.set_cursor(9, 44);
  c.put_text("BUFFER   CHECK  SUM: ");
  // The sum is taken again only when marked stale; otherwise the last one is shown. Code that
  // changes the buffer or the range must therefore set the flag before calling this.
  if (ctx.checksumStale) {
    ctx.checksumStale = false;
    // The sum runs over the buffer bytes from bufferStart on, whatever lane the next run takes;
    // a range longer than the room left in the buffer goes on at the buffer's start.
    uint16_t sum = 0;
    const uint32_t size = ctx.buffer.sizeBytes;
    for (uint32_t a = r.chipStart; a < r.chipEnd + 1; ++a) {
      sum = static_cast<uint16_t>(sum + ctx.buffer.at((a - r.chipStart + r.bufferStart) % size));
    }
    ctx.bufferChecksum = sum;
  }
  char word[5];
  hex_word_to_text(ctx.bufferChecksum, word);
  c.put_text(word);
}

namespace {

enum class Entry { accepted, kept, escaped };

// One range prompt, asked again until the text is empty, ESC, or a value that accept() takes.
template <typename Accept>
Entry ask_range_value(Console& c, int row, const char* label, uint32_t& field, Accept accept) {
  // field is written only once a value has passed both tests, so bad hex or a refused value leaves
  // it alone and the prompt comes back.
  for (;;) {
    c.clear_window(row, 41, 22, 78);
    c.set_cursor(row, 41);
    c.put_text(label);
    char text[rangeInputSize + 1] = {};
    c.input_line(text, rangeInputSize);
    if (text[0] == char(keyEsc)) return Entry::escaped;
    if (text[0] == '\0') return Entry::kept;
    uint32_t value = 0;
    if (!hex_text_to_long(text, value) || !accept(value)) continue;
    field = value;
    return Entry::accepted;
  }
}

}  // namespace

// Asks for the three values in turn, each stored at once, so the end address is checked against
// the start just entered. ESC skips the remaining prompts but does not undo values already
// accepted.
void edit_ranges(const OperationContext& ctx) {
  Console& c = ctx.console;
  OperationRange& r = ctx.range;
  const uint32_t size = familySizes[ctx.selection.family % familyCount];
  bool accepted = false;
  bool escaped = false;

  Entry entry = ask_range_value(c, 12, "CHIP  STARTING  ADR: ", r.chipStart, [&](uint32_t v) { return v < size; });
  accepted |= entry == Entry::accepted;
  escaped = entry == Entry::escaped;
  if (!escaped) {
    entry = ask_range_value(c, 13, "CHIP    END     ADR: ", r.chipEnd,
                            [&](uint32_t v) { return v < size && v >= r.chipStart; });
    accepted |= entry == Entry::accepted;
    escaped = entry == Entry::escaped;
  }
  if (!escaped) {
    entry = ask_range_value(c, 14, "BUFFER STARTING ADR: ", r.bufferStart,
                            [&](uint32_t v) { return v < ctx.buffer.sizeBytes; });
    escaped = entry == Entry::escaped;
  }
  // After ESC the box is redrawn only if an earlier prompt changed something. The third prompt
  // need not set accepted: without ESC the first condition already holds.
  if (!escaped || accepted) {
    ctx.checksumStale = true;
    show_range_box(ctx);
  }
  c.clear_window(12, 41, 22, 78);
}

// The observer hears of every address, the screen only of each interval-th call. With an interval
// of 16 and a start at 0, the first figure appears at address 0Fh and reads 10, the number of
// addresses done.
void progress_tick(ChipRun& run, uint32_t chipAddress, uint32_t interval) {
  if (run.ctx.observer) run.ctx.observer->pass_at(chipAddress);
  if (++run.progressCount != interval) return;
  run.progressCount = 0;
  run.ctx.console.set_cursor(22, 72);
  run.ctx.console.print("%X", static_cast<unsigned>(chipAddress + 1));
}

void clear_progress(const OperationContext& ctx) { ctx.console.clear_window(22, 72, 22, 78); }

void report_socket(const OperationContext& ctx, const SocketCheck& check) {
  Console& c = ctx.console;
  // Sockets count from 0 here and from 1 on the screen. Eight of them take rows 14 to 21, just
  // above the progress field in row 22.
  c.set_cursor(14 + check.socket, 41);
  if (!check.ok) {
    c.print(" NO.%d -- Error at %X", check.socket + 1, static_cast<unsigned>(check.firstFailingAddress));
  } else {
    c.print(" NO.%d -- OK", check.socket + 1);
  }
  clear_progress(ctx);
  if (!check.ok) c.put_char(bel);
}

// Runs the pass on one socket after another and reports each before the next starts. The returned
// reference points into the optional passed in, so it is valid only as long as that keeps its
// value.
const SocketChecks& check_all_sockets(ChipRun& run, PassKind kind, SocketPass pass, std::optional<SocketChecks>& into) {
  // Filled as the sockets finish: a timebase that stalls in the middle of socket 3 leaves the
  // lines of sockets 1 and 2 in the result.
  SocketChecks& checks = into.emplace();
  PassObserver* observer = run.ctx.observer;
  if (observer) observer->pass_started(kind);
  // gang is the number of the last socket, not a count: 3 means sockets 0 to 3.
  for (uint16_t s = 0; s <= run.ctx.selection.gang && s < 8; ++s) {
    if (observer) observer->socket_started(s);
    run.ctx.driver.chip_select_socket(s);
    const std::optional<uint32_t> bad = pass(run);
    // A good socket gets 0 as its failing address, so that field means something only when ok is
    // false.
    const SocketCheck check{s, !bad, bad.value_or(0)};
    checks.sockets.push_back(check);
    report_socket(run.ctx, check);
  }
  if (observer) observer->pass_ended(kind);
  return checks;
}

namespace {

void react(const OperationContext& ctx, Reaction reaction) {
  switch (reaction) {
    case Reaction::none: return;
    case Reaction::resetThenBeep:
      ctx.driver.adapter_reset();
      ctx.console.put_char(bel);
      return;
    case Reaction::beepThenReset:
      ctx.console.put_char(bel);
      ctx.driver.adapter_reset();
      return;
  }
}

bool is_lane_key(int key) { return key == 'E' || key == 'e' || key == 'O' || key == 'o'; }

// A card whose timebase stopped would hold the chips powered in the middle of a pass: the supplies
// go off, the panel says why, and the user is back at the Ready prompt.
void report_timebase_stall(const OperationContext& ctx, const OperationTraits& op) {
  ctx.driver.adapter_reset();
  Console& c = ctx.console;
  c.clear_window(22, 41, 22, 78);
  c.set_cursor(22, 42);
  c.put_text("[ Timebase not answering ! ]");
  c.put_char(bel);
  // The run may have stored part of the chip before it stalled, so the shown sum may no longer
  // match the buffer.
  if (op.writesBuffer) {
    ctx.checksumStale = true;
    show_range_box(ctx);
  }
}

// True when the operation is to be left. A run's result goes to last.
bool ready_prompt_cycle(const OperationContext& ctx, const OperationTraits& op, std::optional<OperationResult>& last) {
  Console& c = ctx.console;
  c.clear_window(11, 41, 11, 78);
  c.set_cursor(11, 41);
  c.put_text(op.prompt);
  const int key = c.read_menu_key();
  if (key == keyEsc) return true;
  c.put_char(static_cast<uint8_t>(key));
  if (key == 'C' || key == 'c') {
    edit_ranges(ctx);
    react(ctx, op.afterRanges);
    return false;
  }
  // The lane keys start a run only where the operation offers lanes; in BLANK CHECK, E and O count
  // as any other key.
  const bool runKey = key == 'Y' || key == 'y' || (op.lanes && is_lane_key(key));
  if (!runKey) {
    react(ctx, op.afterOtherKey);
    return false;
  }
  // Each run gets a fresh ChipRun, so neither the progress count nor results carry over from the
  // one before.
  ChipRun run(ctx);
  if (key == 'E' || key == 'e') run.interleave = InterleaveMode::even;
  if (key == 'O' || key == 'o') run.interleave = InterleaveMode::odd;
  run.result.kind = op.kind;
  run.result.lane = run.interleave;
  run.result.range = ctx.range;
  c.clear_window(12, 41, 22, 78);
  c.set_cursor(12, 41);
  const auto started = std::chrono::steady_clock::now();
  // Called on the normal and the stalled path alike. It moves run.result away, so anything to be
  // recorded must be set before it.
  const auto finish = [&] {
    run.result.elapsed_ns = static_cast<uint64_t>(
        std::chrono::duration_cast<std::chrono::nanoseconds>(std::chrono::steady_clock::now() - started).count());
    last = std::move(run.result);
  };
  try {
    const bool leave = op.run(run);
    finish();
    if (leave) return true;
  } catch (const TimebaseStalled&) {
    run.result.timebaseStalled = true;
    finish();
    report_timebase_stall(ctx, op);
    // No afterRun reaction here: the stall report has already reset the adapter and beeped.
    return false;
  }
  react(ctx, op.afterRun);
  return false;
}

}  // namespace

// Each run replaces last, so the caller gets the latest one, or none if ESC came first or no type
// was selected. Editing the range or pressing an unknown key leaves an earlier result in place.
std::optional<OperationResult> run_operation(const OperationContext& ctx, const OperationTraits& op) {
  Console& c = ctx.console;
  std::optional<OperationResult> last;
  c.open_panel(op.title);
  if (!ctx.selection.typeSelected) {
    c.set_cursor(10, 41);
    c.put_text(" Type not selected !");
    c.set_cursor(12, 41);
    c.put_text("    Press any key to quit.");
    c.put_char(bel);
    c.get_key();
  } else {
    show_range_box(ctx);
    while (!ready_prompt_cycle(ctx, op, last)) {
    }
  }
  c.clear_window(4, 40, 23, 79);
  return last;
}
