// SPDX-License-Identifier: GPL-3.0-or-later
#include "cli/text_report.h"

#include <cstdio>

#include "catalogue/catalogue.h"
#include "cli/range_options.h"
#include "cli/selection_options.h"

namespace {

// Renders a finished RunReport as text without changing it. text_report writes a heading from the
// selection and range, then a socket_line for each verdict, the listed differences if there are
// some, and summary_line at the end. The verdicts are read from the record, not worked out here,
// so conclude must have filled them first.
std::string hex_byte(uint8_t value) {
  char text[4];
  std::snprintf(text, sizeof text, "%02X", value);
  return text;
}

std::string socket_line(const RunReport& r, const SocketVerdict& v) {
  std::string line = "socket " + std::to_string(v.socket + 1) + ": ";
  if (!v.ok) {
    // Matches the pass name conclude gives a verdict made from differences; the two strings must
    // stay the same, or this falls through to the plain error line.
    if (v.pass == "compare") return line + std::to_string(r.differenceCount) + " differences, the first at " +
                                     hex_address(v.errorAddress);
    return line + "error at " + hex_address(v.errorAddress) + " (" + v.pass + ")";
  }
  // The run stopped before programming, so an ok verdict here means no more than that the socket
  // passed the blank check.
  if (r.command == CliCommand::autoProgram && !r.programmed) return line + "blank, not programmed";
  return line + "ok";
}

std::string summary_line(const RunReport& r) {
  std::string line = command_name(r.command) + std::string(": ");
  // Comes before every other result, because the run ended at the card problem.
  if (!r.cardProblem.empty()) return line + r.cardProblem;
  size_t failed = 0;
  for (const SocketVerdict& v : r.sockets) failed += v.ok ? 0 : 1;
  const size_t all = r.sockets.size();
  // COMPARE and READ are answered before the socket counts are used, as they work on one socket
  // only.
  if (r.command == CliCommand::compare) {
    return line + (r.differenceCount ? std::to_string(r.differenceCount) + " differences" : "no differences");
  }
  if (r.command == CliCommand::read) return line + "read into the buffer and written to " + r.file;
  if (failed == 0) return line + (all == 1 ? "the socket is ok" : "all " + std::to_string(all) + " sockets ok");
  // Reached only with at least one failure, e.g. "2 of 4 sockets not blank; nothing programmed".
  if (r.command == CliCommand::autoProgram && !r.programmed)
    return line + std::to_string(failed) + " of " + std::to_string(all) + " sockets not blank; nothing programmed";
  return line + std::to_string(failed) + " of " + std::to_string(all) + " sockets failed";
}

}  // namespace

std::string hex_address(uint32_t address) {
  char text[16];
  // Four digits is a minimum, not a limit: 0x1FFFF keeps all five.
  std::snprintf(text, sizeof text, "0x%04X", static_cast<unsigned>(address));
  return text;
}

std::string text_report(const RunReport& r) {
  const Selection& s = r.selection;
  // The remainders keep the table lookups in bounds, which algorithm_option_name relies on. The
  // checksum is printed high byte first, so 0x12AB reads 12AB.
  std::string out = std::string(manufacturerNames[s.manufacturer % manufacturerCount]) + " " + s.type + ", " +
                    gangTexts[s.gang % gangCount] + ", " + algorithm_option_name(s.algorithm % algorithmCount) +
                    ", Vpp " + s.vppText + ", Vcc " + s.vccText + "; chip " + hex_address(r.range.chipStart) + "-" +
                    hex_address(r.range.chipEnd) + ", buffer start " + hex_address(r.range.bufferStart) + ", " +
                    lane_name(r.lane) + " lane" + (r.lane == InterleaveMode::none ? "s" : "") +
                    ", buffer checksum " + hex_byte(uint8_t(r.bufferChecksum >> 8)) +
                    hex_byte(uint8_t(r.bufferChecksum)) + "\n";
  for (const SocketVerdict& v : r.sockets) out += socket_line(r, v) + "\n";
  if (!r.differences.empty()) {
    // The menu's listing form: chip address and byte, buffer index and byte.
    out += "differences (chip address:chip byte-(buffer index:buffer byte)):\n";
    for (const Difference& d : r.differences) {
      char chip[9];
      char index[9];
      padded_hex(d.chipAddress, chip);
      padded_hex(d.bufferIndex, index);
      out += std::string("  ") + chip + ":" + hex_byte(d.chipByte) + "-(" + index + ":" + hex_byte(d.bufferByte) + ")\n";
    }
    // differenceCount covers all differences found, the list only those kept: 250 found with 100
    // kept gives "150 more".
    if (r.differenceCount > r.differences.size())
      out += "  ... and " + std::to_string(r.differenceCount - r.differences.size()) + " more\n";
  }
  return out + summary_line(r) + "\n";
}
