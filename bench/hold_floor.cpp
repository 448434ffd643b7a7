// Finds the floor of the driver's settle and supply holds: every catalogue combination of family,
// Vpp and algorithm programs 256 addresses into eight sockets and reads them back on the
// simulated card at the default holds, with the settle hold stepped up from 0 (the supply hold at
// its default), then the supply hold stepped up from 0 with the settle hold at its floor, then a
// few longer holds. Prints the datasheet times the chips were not given at each step and the
// holds at which none is missed; exits 1 when the default holds miss one or when that is not the
// floor the driver enforces.
#include <cstdio>
#include <set>
#include <string>
#include <tuple>
#include <vector>

#include "adapter/adapter_driver.h"
#include "catalogue/catalogue.h"
#include "support/driver_passes.h"
#include "sim/simulated_programmer.h"

namespace {

struct Combination {
  uint16_t family, vpp, algorithm;
  bool operator<(const Combination& o) const {
    return std::tie(family, vpp, algorithm) < std::tie(o.family, o.vpp, o.algorithm);
  }
};

std::set<Combination> catalogue_combinations() {
  std::set<Combination> out;
  for (int m = 0; m < manufacturerCount; ++m)
    for (int t = 0; t < typeLists[m].count; ++t) {
      const DeviceType& d = typeLists[m].types[t];
      out.insert({d.family, d.vpp, d.algorithm});
    }
  return out;
}

struct Outcome {
  std::vector<TimingViolations> violations;  // by combination
  int wrongSockets = 0;
};

// Families 7 and 12 run the 2716's routines, which never reach their parts' Vpp pin and strobe:
// nothing there programs at any hold, so they say nothing about the holds.
bool driver_cannot_program(uint16_t family) { return family == 7 || family == 12; }

std::vector<Combination> combinations() {
  std::vector<Combination> out;
  for (const Combination& c : catalogue_combinations())
    if (!driver_cannot_program(c.family)) out.push_back(c);
  return out;
}

Outcome run_all(const DriverHolds& holds) {
  Outcome o;
  for (const Combination& c : combinations()) {
    SimulatedProgrammer sim;
    AdapterDriver driver(sim);
    driver.set_holds(holds);
    driver.adapter_set_ports(0x280);
    driver.adapter_init();
    sim.insert_chips(c.family, c.vpp, c.algorithm);
    const uint16_t vcc = family_is_eeprom(c.family) ? 0 : vccForAlgorithm[c.algorithm];
    driver.driver_set_device(c.family, c.vpp, 7, c.algorithm, vcc);
    const uint32_t size = familySizes[c.family];
    std::vector<uint8_t> image(size, 0xff);
    std::vector<uint32_t> addresses;
    for (uint32_t i = 0; i < 256; ++i) {
      const uint32_t a = (i * 0x9e37u) % size;
      addresses.push_back(a);
      image[a] = uint8_t(i * 37 + 11) == 0xff ? 0x7e : uint8_t(i * 37 + 11);
    }
    gang_program_pass(driver, image, &addresses);
    std::vector<uint8_t> expected;
    for (uint32_t a : addresses) expected.push_back(image[a]);
    for (uint16_t s = 0; s < 8; ++s)
      if (socket_read_at(driver, s, addresses) != expected) ++o.wrongSockets;
    o.violations.push_back(sim.timing_violations());
  }
  return o;
}

void print_violations(const Combination& c, const TimingViolations& v) {
  std::printf("    family %2u %-7s Vpp %-6s %-16s", c.family, familyNames[c.family], vppTexts[c.vpp], algorithmTexts[c.algorithm]);
  for (int k = 0; k < timingCheckCount; ++k)
    if (v.count[k]) std::printf(" %s %llu", timing_check_symbol(TimingCheck(k)), (unsigned long long)v.count[k]);
  std::printf("\n");
}

// Clean: every socket reads back and no part missed any of its datasheet times.
bool clean_at(const DriverHolds& holds) {
  const Outcome o = run_all(holds);
  const std::vector<Combination> cs = combinations();
  uint64_t total = 0;
  for (size_t i = 0; i < cs.size(); ++i) {
    if (o.violations[i].total()) print_violations(cs[i], o.violations[i]);
    total += o.violations[i].total();
  }
  std::printf("  settle %5.1f us, supply %5.1f us: %llu times missed, %d sockets read back wrong\n", holds.settle_ns / 1e3,
              holds.supply_ns / 1e3, (unsigned long long)total, o.wrongSockets);
  return total == 0 && o.wrongSockets == 0;
}

}  // namespace

int main() {
  std::printf("Default holds:\n");
  const bool defaultClean = clean_at(DriverHolds{});
  // Up from 0 until every part gets its times; then a few longer holds, which must stay clean.
  std::printf("Settle hold stepped up from 0, supply hold %.0f us:\n", supplyHold_ns / 1e3);
  uint64_t settleFloor_ns = 0;
  while (settleFloor_ns < settleHold_ns && !clean_at({settleFloor_ns, supplyHold_ns})) settleFloor_ns += 1'000;
  std::printf("Supply hold stepped up from 0, settle hold %.0f us:\n", settleFloor_ns / 1e3);
  uint64_t supplyFloor_ns = 0;
  while (supplyFloor_ns < supplyHold_ns && !clean_at({settleFloor_ns, supplyFloor_ns})) supplyFloor_ns += 1'000;
  std::printf("Longer holds:\n");
  bool longerClean = true;
  for (const DriverHolds h : {DriverHolds{settleFloor_ns + 1'000, supplyFloor_ns}, DriverHolds{5'000, 10'000},
                              DriverHolds{10'000, supplyFloor_ns}, DriverHolds{settleFloor_ns, 50'000}})
    longerClean &= clean_at(h);
  std::printf("Floor: settle %.0f us, supply %.0f us (the driver refuses less: %.0f us and %.0f us)\n",
              settleFloor_ns / 1e3, supplyFloor_ns / 1e3, settleHoldFloor_ns / 1e3, supplyHoldFloor_ns / 1e3);
  return defaultClean && longerClean && settleFloor_ns == settleHoldFloor_ns && supplyFloor_ns == supplyHoldFloor_ns ? 0 : 1;
}
