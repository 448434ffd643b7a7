// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// What one run of a chip operation found, as plain data. The panel draws from it as the run goes
// (each socket's line as soon as its pass ends); a report in text or JSON reads the same fields,
// so nothing about a run is known only to the screen.
#include <cstdint>
#include <optional>
#include <vector>

#include "catalogue/operation_range.h"
#include "operations/gang_programming.h"

enum class OperationKind { blankCheck, program, autoProgram, read, verify, compare };

// The byte lane of one run: every buffer byte, or only the even or the odd ones (a 16-bit image
// split over two chips).
enum class InterleaveMode { none, even, odd };

// One socket's blank check or verify: OK, or the chip address of the first byte that was not as
// expected (the pass stops there).
struct SocketCheck {
  uint16_t socket = 0;  // 0-7, the panel's NO.1-NO.8
  bool ok = true;
  uint32_t firstFailingAddress = 0;  // only when !ok
};

// The sockets of the gang, in order.
struct SocketChecks {
  std::vector<SocketCheck> sockets;
  bool all_ok() const {
    for (const SocketCheck& s : sockets) {
      if (!s.ok) return false;
    }
    return true;
  }
};

// The programming pass into all gang sockets at once.
struct ProgramOutcome {
  ProgramPassResult pass;     // how it ended (over-current, every position given up), where, pulses
  bool socketActive[8] = {};  // positions still reading back at the end
  // False when the timebase stalled inside the pass: pass then holds only the byte it had reached
  // (lastAddress, bytesTaken), not how it ended nor the pulses.
  bool finished = false;
};

// READ: socket 1 into the buffer.
struct ReadOutcome {
  uint32_t bytesStored = 0;  // a range longer than the room left stops at the buffer's end
};

// One COMPARE listing entry: the chip byte and the buffer byte it was compared with.
struct CompareDifference {
  uint32_t chipAddress = 0;
  uint8_t chipByte = 0;
  uint32_t bufferIndex = 0;
  uint8_t bufferByte = 0;
};

// COMPARE of socket 1 against the buffer: no differences is " Ok !".
struct CompareOutcome {
  std::vector<CompareDifference> differences;  // in chip address order, as listed
  bool stoppedByUser = false;                  // ESC ended the listing before the range's end
};

struct OperationResult {
  OperationKind kind = OperationKind::blankCheck;
  InterleaveMode lane = InterleaveMode::none;
  OperationRange range{};
  std::optional<SocketChecks> blankCheck;  // BLANK CHECK; AUTO
  std::optional<ProgramOutcome> program;   // PROGRAM; AUTO when every socket was blank
  std::optional<SocketChecks> verify;      // VERIFY; PROGRAM; AUTO after programming
  std::optional<ReadOutcome> read;         // READ
  std::optional<CompareOutcome> compare;   // COMPARE
  // The card stopped clocking its timebase: the run ended early with the supplies off, and the
  // parts above hold what was found up to then (the sockets that finished their pass, the
  // differences listed, the bytes stored).
  bool timebaseStalled = false;
  uint64_t elapsed_ns = 0;  // wall time of the run, from the key that started it to its end

  bool overCurrent() const { return program && program->finished && program->pass.overCurrent(); }
  // Nothing went wrong: no stall, no over-current, every socket checked was OK, no difference.
  bool ok() const {
    if (timebaseStalled || overCurrent()) return false;
    if (blankCheck && !blankCheck->all_ok()) return false;
    if (verify && !verify->all_ok()) return false;
    return !compare || compare->differences.empty();
  }
};
