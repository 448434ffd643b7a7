// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// One catalogue combination of family, Vpp and algorithm programmed into eight simulated sockets
// through the product's programming pass and read back, at given driver holds: what the chips
// counted of missed datasheet times, and how many sockets read back wrong. For the tests and the
// benchmarks that look for the floor of the holds.
#include <optional>
#include <set>
#include <string>
#include <tuple>
#include <vector>

#include "adapter/adapter_driver.h"
#include "catalogue/catalogue.h"
#include "sim/simulated_programmer.h"
#include "support/driver_passes.h"

struct Combination {
  Family family;
  Vpp vpp;
  Algorithm algorithm;
  bool fastWrite = false;  // a fast-write EEPROM type ("2816AH")
  bool operator<(const Combination& o) const {
    return std::tie(family, vpp, algorithm, fastWrite) < std::tie(o.family, o.vpp, o.algorithm, o.fastWrite);
  }
};

// Families 7 and 12 run the 2716's routines, which never reach their parts' Vpp pin and strobe:
// nothing there programs at any hold, so they say nothing about the holds.
inline bool driver_cannot_program(Family family) { return family == Family::f27916 || family == Family::spare12; }

// Every combination that a catalogue type selects and the driver can program, each once.
inline std::vector<Combination> programmable_combinations() {
  std::set<Combination> all;
  for (int m = 0; m < manufacturerCount; ++m)
    for (int t = 0; t < typeLists[m].count; ++t) {
      const DeviceType& d = typeLists[m].types[t];
      all.insert({d.family, d.vpp, d.algorithm, family_is_eeprom(d.family) && type_names_fast_write_part(d.name)});
    }
  std::vector<Combination> out;
  for (const Combination& c : all)
    if (!driver_cannot_program(c.family)) out.push_back(c);
  return out;
}

struct WalkOutcome {
  TimingViolations violations{};
  int wrongSockets = 0;
  int damagedSockets = 0;
  int givenUpSockets = 0;  // sockets that the pass's own verify gave up on
};

// count addresses spread over the chip, each with a value other than FFh; the supplies at the
// catalogue's Vcc and Vpp, or at the levels given.
inline WalkOutcome walk_combination(const Combination& c, const DriverHolds& holds, uint32_t count = 256,
                                    std::optional<Vcc> vccLevel = {}, std::optional<Vpp> vppLevel = {}) {
  SimulatedProgrammer sim;
  AdapterDriver driver(sim);
  driver.set_holds(holds);
  driver.adapter_set_ports(0x280);
  driver.adapter_init();
  sim.insert_chips(c.family, c.vpp, c.algorithm, c.fastWrite);
  const Vcc vcc = vccLevel ? *vccLevel : family_is_eeprom(c.family) ? Vcc::v5_0 : vccForAlgorithm[index_of(c.algorithm)];
  driver.driver_set_device({c.family, vppLevel ? *vppLevel : c.vpp, 7, c.algorithm, vcc});
  const uint32_t size = familySizes[index_of(c.family)];
  std::vector<uint8_t> image(size, 0xff);
  std::vector<uint32_t> addresses;
  for (uint32_t i = 0; i < count; ++i) {
    const uint32_t a = (i * 0x9e37u) % size;
    addresses.push_back(a);
    image[a] = uint8_t(i * 37 + 11) == 0xff ? 0x7e : uint8_t(i * 37 + 11);
  }
  const GangProgramResult pass = gang_program_pass(driver, image, &addresses);
  std::vector<uint8_t> expected;
  for (uint32_t a : addresses) expected.push_back(image[a]);
  WalkOutcome o;
  for (bool active : pass.socketsActive) o.givenUpSockets += !active;
  for (uint16_t s = 0; s < 8; ++s)
    if (socket_read_at(driver, s, addresses) != expected) ++o.wrongSockets;
  o.violations = sim.timing_violations();
  for (uint16_t s = 0; s < 8; ++s) o.damagedSockets += sim.chip(s) && sim.chip(s)->damaged();
  return o;
}

// "2764 Vpp 21.0V normal, 50ms: tCES 208, 8 sockets wrong, 0 damaged" for a failure message.
inline std::string describe(const Combination& c, const WalkOutcome& o) {
  std::string s = std::string(familyNames[index_of(c.family)]) + (c.fastWrite ? "H" : "") + " Vpp " + vppTexts[index_of(c.vpp)] +
                  " " + algorithmTexts[index_of(c.algorithm)] + ":";
  for (int k = 0; k < timingCheckCount; ++k)
    if (o.violations.count[k]) s += std::string(" ") + timing_check_symbol(TimingCheck(k)) + " " + std::to_string(o.violations.count[k]);
  return s + ", " + std::to_string(o.wrongSockets) + " sockets wrong, " + std::to_string(o.damagedSockets) + " damaged";
}
