// SPDX-License-Identifier: GPL-3.0-or-later
#include "cli/json_report.h"

#include <nlohmann/json.hpp>

#include "catalogue/catalogue.h"
#include "cli/range_options.h"
#include "cli/selection_options.h"

namespace {

using nlohmann::json;

// The modulo keeps each index inside its table. gang is stored one below the socket count, so 3 is
// reported as 4, and bufferSize counts only as zero (64 KiB) or not zero (128 KiB).
json selection_json(const Selection& s) {
  return json{{"maker", manufacturerNames[s.manufacturer % manufacturerCount]},
              {"type", s.type},
              {"family", s.familyText},
              {"vpp", s.vppText},
              {"vcc", s.vccText},
              {"algorithm", algorithm_option_name(s.algorithm % algorithmCount)},
              {"gang", s.gang + 1},
              {"buffer_kib", s.bufferSize ? 128 : 64}};
}

// Sockets count from 0 inside and from 1 in the report. error_address is present for a good socket
// too, as null, so that it cannot be mistaken for a failure at address 0.
json outcome_json(uint16_t socket, bool ok, uint32_t address) {
  json o{{"socket", socket + 1}, {"ok", ok}};
  o["error_address"] = ok ? json(nullptr) : json(address);
  return o;
}

}  // namespace

std::string json_report(const RunReport& r) {
  json doc;
  doc["command"] = command_name(r.command);
  doc["file"] = r.file.empty() ? json(nullptr) : json(r.file);
  doc["selection"] = selection_json(r.selection);
  // Addresses go out as plain numbers, so chip address 1FFF hexadecimal appears as 8191.
  doc["range"] = json{{"chip_start", r.range.chipStart},
                      {"chip_end", r.range.chipEnd},
                      {"buffer_start", r.range.bufferStart},
                      {"lane", lane_name(r.lane)}};
  doc["buffer_checksum"] = r.bufferChecksum;

  // Created as an array so that an empty list prints as [] and not as null; the same holds for the
  // lists below.
  json passes = json::array();
  for (const PassReport& p : r.passes) {
    json sockets = json::array();
    for (const SocketOutcome& o : p.sockets) sockets.push_back(outcome_json(o.socket, o.ok, o.errorAddress));
    passes.push_back(json{{"pass", p.name}, {"wall_s", p.wall_s}, {"card_s", p.card_s}, {"sockets", sockets}});
  }
  doc["passes"] = passes;

  json sockets = json::array();
  for (const SocketVerdict& v : r.sockets) {
    json s = outcome_json(v.socket, v.ok, v.errorAddress);
    s["pass"] = v.ok ? json(nullptr) : json(v.pass);
    sockets.push_back(s);
  }
  doc["sockets"] = sockets;
  doc["programmed"] = r.programmed;

  json differences = json::array();
  for (const Difference& d : r.differences) {
    differences.push_back(json{{"chip_address", d.chipAddress},
                               {"chip_byte", d.chipByte},
                               {"buffer_index", d.bufferIndex},
                               {"buffer_byte", d.bufferByte}});
  }
  doc["differences"] = differences;
  // Can be larger than the length of differences, which fill_report cuts at the maximum.
  doc["difference_count"] = r.differenceCount;
  doc["card_problem"] = r.cardProblem.empty() ? json(nullptr) : json(r.cardProblem);
  // The status of the chip run itself; run_command_line may still end with another one if the
  // trace or the simulated chips cannot be saved afterwards.
  doc["status"] = r.status;
  // A file name is whatever bytes the user gave: invalid UTF-8 is replaced, never thrown on.
  return doc.dump(2, ' ', false, json::error_handler_t::replace) + "\n";
}
