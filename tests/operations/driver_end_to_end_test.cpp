// SPDX-License-Identifier: GPL-3.0-or-later
// The adapter driver on the simulated programmer, called in the order the chip operations use:
// every catalogue combination of family, Vpp and algorithm programs all eight gang sockets and
// reads back; wrong settings, faults and a missing card fail as they would on the real card.
#include <gtest/gtest.h>

#include <set>
#include <string>
#include <tuple>

#include "adapter/identification.h"
#include "catalogue/catalogue.h"
#include "platform/none_ports.h"
#include "support/driver_passes.h"
#include "sim/simulated_programmer.h"

namespace {

constexpr uint16_t base = 0x280;
constexpr uint16_t eightSockets = 7;
using F = Family;
using V = Vpp;
using A = Algorithm;

Vcc vcc_for(Family family, Algorithm algorithm) {
  return family_is_eeprom(family) ? Vcc::v5_0 : vccForAlgorithm[index_of(algorithm)];
}

// A card with chips of a family rated for (vpp, ratedAlgorithm), driven with `algorithm`.
struct Rig {
  SimulatedProgrammer sim;
  AdapterDriver driver{sim};
  Family family;

  Rig(Family f, Vpp vpp, Algorithm ratedAlgorithm, Algorithm algorithm, uint16_t gang = eightSockets) : family(f) {
    driver.adapter_set_ports(base);
    driver.adapter_init();
    sim.insert_chips(f, vpp, ratedAlgorithm);
    driver.driver_set_device({f, vpp, gang, algorithm, vcc_for(f, algorithm)});
  }
  uint32_t size() const { return familySizes[index_of(family)]; }
};

uint8_t pattern(uint32_t a) {
  const uint8_t v = uint8_t((a * 37 + 11) ^ (a >> 8) ^ (a >> 16));
  return v == 0xff ? 0x7e : v;
}

// The first 64 addresses, and every address line on its own, high and low, up to the last one.
std::vector<uint32_t> probe_addresses(uint32_t size) {
  std::vector<uint32_t> a;
  for (uint32_t i = 0; i < 64; ++i) a.push_back(i);
  for (uint32_t bit = 64; bit < size; bit <<= 1) {
    a.push_back(bit);
    a.push_back((size - 1) & ~bit);
  }
  a.push_back(size - 1);
  return a;
}

std::vector<uint8_t> image_of(uint32_t size) {
  std::vector<uint8_t> image(size, 0xff);
  for (uint32_t a : probe_addresses(size)) image[a] = pattern(a);
  return image;
}

std::vector<uint8_t> expected_at(const std::vector<uint32_t>& addresses) {
  std::vector<uint8_t> v;
  for (uint32_t a : addresses) v.push_back(pattern(a));
  return v;
}

struct Combination {
  Family family;
  Vpp vpp;
  Algorithm algorithm;
  const char* example;
  auto key() const { return std::tie(family, vpp, algorithm); }
  bool operator<(const Combination& o) const { return key() < o.key(); }
};

std::set<Combination> catalogue_combinations() {
  std::set<Combination> out;
  for (int m = 0; m < manufacturerCount; ++m)
    for (int t = 0; t < typeLists[m].count; ++t) {
      const DeviceType& d = typeLists[m].types[t];
      out.insert({d.family, d.vpp, d.algorithm, d.name});
    }
  return out;
}

// Families 7 ("27916", NS 27CP64) and 12 (the second "spare", NEC 27(C)256C/D and 27256AD/AC)
// run the 2716's routines; on these JEDEC 28-pin parts those routines put the Vpp supply on pin
// 23, which is A11, and never raise the Vpp pin (pin 1) or pulse the strobe the part has. The
// parts take no data and are ruined by the programming voltage on an address pin.
bool driver_cannot_program(Family family) { return family == Family::f27916 || family == Family::spare12; }

TEST(DriverOnSimulator, EveryCatalogueCombinationProgramsAllEightSockets) {
  for (const Combination& c : catalogue_combinations()) {
    SCOPED_TRACE(std::string(familyNames[index_of(c.family)]) + " (" + c.example + "), Vpp " +
                 vppTexts[index_of(c.vpp)] + ", " + algorithmTexts[index_of(c.algorithm)]);
    Rig r(c.family, c.vpp, c.algorithm, c.algorithm);
    const std::vector<uint32_t> addresses = probe_addresses(r.size());
    const GangProgramResult programmed = gang_program_pass(r.driver, image_of(r.size()), &addresses);
    EXPECT_FALSE(programmed.overCurrent);
    for (uint16_t s = 0; s < 8; ++s) {
      const bool equal = socket_read_at(r.driver, s, addresses) == expected_at(addresses);
      if (driver_cannot_program(c.family)) {
        EXPECT_FALSE(equal) << "socket " << s + 1;
        EXPECT_TRUE(r.sim.chip(s)->damaged()) << "socket " << s + 1;
      } else {
        EXPECT_TRUE(equal) << "socket " << s + 1;
        EXPECT_FALSE(r.sim.chip(s)->damaged()) << "socket " << s + 1;
      }
    }
    EXPECT_EQ(r.sim.vpp_mv(), 0) << "adapter_reset leaves the supplies off";
    EXPECT_EQ(r.sim.vcc_mv(), 0);
  }
}

// The 2716 family's verify read leaves every select line low (the program pulse's 00h on base+5),
// so all sockets drive the data bus at once and the low outputs win: a socket whose cell has not
// yet taken the byte is hidden by the others and gets no further pulse. The 2764 family reads
// each socket on its own and gives the slow cell the pulses it needs.
TEST(DriverOnSimulator, A2716CellSlowerThanItsGangIsHiddenFromTheReadBack) {
  struct Case {
    Family family;
    Vpp vpp;
    Algorithm algorithm;
    bool slowSocketProgrammed;
  } cases[] = {{Family::f2716, Vpp::v25_0, Algorithm::normal50ms, false},
               {Family::f2764, Vpp::v21_0, Algorithm::normal50ms, true}};
  for (const Case& c : cases) {
    SCOPED_TRACE(familyNames[index_of(c.family)]);
    Rig r(c.family, c.vpp, c.algorithm, c.algorithm, 1);
    ChipFaults weak;
    weak.weak.push_back({0x10, 3});
    r.sim.insert_chip(1, make_chip(c.family, c.vpp, c.algorithm, 99, weak));
    const std::vector<uint32_t> addresses = {0x10};
    gang_program_pass(r.driver, image_of(r.size()), &addresses);
    EXPECT_EQ(socket_read_at(r.driver, 0, addresses), expected_at(addresses));
    EXPECT_EQ(socket_read_at(r.driver, 1, addresses) == expected_at(addresses), c.slowSocketProgrammed);
  }
}

// The 27301 family's program mode leaves its read strobe (base+4 bit 0, the part's OE on pin 2)
// low from the reset image FAh until the first read-back sets it; a pulse with OE low does not
// program. With read-backs only the pass's first pulse is lost; without them (interactive)
// nothing programs at all. No catalogue type of the family uses the interactive algorithm.
TEST(DriverOnSimulator, A27301PulsedBeforeAnyReadBackTakesNoData) {
  Rig r(Family::f27301, Vpp::v12_5, Algorithm::interactive, Algorithm::interactive, 0);
  const std::vector<uint32_t> addresses = {0, 1, 0x10000};
  gang_program_pass(r.driver, image_of(r.size()), &addresses);
  EXPECT_EQ(socket_read_at(r.driver, 0, addresses), (std::vector<uint8_t>{0xff, 0xff, 0xff}));
}

TEST(DriverOnSimulator, EpromGivenTooShortAPulseTakesNoData) {
  struct Case {
    const char* part;
    Family family;
    Vpp vpp;
    Algorithm ratedAlgorithm, algorithm;
  } cases[] = {
      {"NMOS 2716, 50 ms part at 5 ms", F::f2716, V::v25_0, A::normal50ms, A::normal5ms},
      {"2732A, 50 ms part at 10 ms", F::f2732, V::v21_0, A::normal50ms, A::normal10ms},
      {"2764A, 1 ms part at 0.1 ms", F::f2764, V::v12_5, A::intelligent, A::quickPulse},
      {"27C256, 1 ms part at 0.1 ms", F::f27256, V::v12_5, A::intelligent, A::quickPulse},
      {"27512, 5 ms part at 0.1 ms", F::f27512, V::v21_0, A::normal5ms, A::quickPulse},
      {"27C301, 1 ms part at 0.1 ms", F::f27301, V::v12_5, A::intelligent, A::quickPulse},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.part);
    Rig r(c.family, c.vpp, c.ratedAlgorithm, c.algorithm, 0);
    const std::vector<uint32_t> addresses = {0, 1, 2};
    const GangProgramResult programmed = gang_program_pass(r.driver, image_of(r.size()), &addresses);
    for (bool active : programmed.socketsActive) EXPECT_FALSE(active) << "every position given up after 26 pulses";
    EXPECT_EQ(socket_read_at(r.driver, 0, {1, 2}), (std::vector<uint8_t>{0xff, 0xff}));
  }
}

TEST(DriverOnSimulator, EepromRewritesZerosWithOnes) {
  for (Family family : {Family::f2816A, Family::f2817A, Family::f2864A}) {
    SCOPED_TRACE(familyNames[index_of(family)]);
    Rig r(family, Vpp::v5_0, Algorithm::normal10ms, Algorithm::normal10ms, 1);
    std::vector<uint8_t> image(r.size(), 0x00);
    const std::vector<uint32_t> addresses = {0, 0x7ff};
    gang_program_pass(r.driver, image, &addresses);
    ASSERT_EQ(socket_read_at(r.driver, 1, addresses), (std::vector<uint8_t>{0x00, 0x00}));
    std::fill(image.begin(), image.end(), 0xff);
    gang_program_pass(r.driver, image, &addresses);
    EXPECT_EQ(socket_read_at(r.driver, 0, addresses), (std::vector<uint8_t>{0xff, 0xff}));
    EXPECT_EQ(socket_read_at(r.driver, 1, addresses), (std::vector<uint8_t>{0xff, 0xff}));
  }
}

TEST(DriverOnSimulator, OverCurrentFaultShowsOnceVppIsUp) {
  Rig r(Family::f2764, Vpp::v12_5, Algorithm::intelligent, Algorithm::intelligent, 3);  // 2764A, four sockets
  ChipFaults faults;
  faults.vppOverCurrent = true;
  r.sim.insert_chip(2, make_chip(Family::f2764, Vpp::v12_5, Algorithm::intelligent, 7, faults));
  r.driver.chip_power_on();
  EXPECT_FALSE(r.driver.adapter_over_current()) << "Vpp off";
  r.driver.chip_enter_program_mode();
  EXPECT_TRUE(r.driver.adapter_over_current());
  r.driver.adapter_reset();
  EXPECT_FALSE(r.driver.adapter_over_current());

  const std::vector<uint32_t> addresses = {0, 1, 2};
  EXPECT_TRUE(gang_program_pass(r.driver, image_of(r.size()), &addresses).overCurrent);
  EXPECT_EQ(socket_read_at(r.driver, 0, {0, 1}), (std::vector<uint8_t>{pattern(0), 0xff})) << "the pass ended after the first byte";

  ChipFaults vcc;
  vcc.vccOverCurrent = true;
  r.sim.insert_chip(2, make_chip(Family::f2764, Vpp::v12_5, Algorithm::intelligent, 7, vcc));
  r.driver.adapter_reset();
  EXPECT_FALSE(r.driver.adapter_over_current()) << "Vcc off";
  r.driver.chip_power_on();
  EXPECT_TRUE(r.driver.adapter_over_current());
}

TEST(DriverOnSimulator, IdentificationPassesOnTheCardAndFailsWithoutOne) {
  SimulatedProgrammer sim;
  AdapterDriver onCard(sim);
  onCard.adapter_set_ports(base);
  onCard.adapter_init();
  EXPECT_TRUE(adapter_identify(onCard));

  AdapterDriver elsewhere(sim);
  elsewhere.adapter_set_ports(0x2a0);
  EXPECT_FALSE(adapter_identify(elsewhere)) << "the jumper says 280h";

  NonePorts none;
  AdapterDriver noCard(none);
  noCard.adapter_set_ports(base);
  noCard.adapter_init();
  EXPECT_FALSE(adapter_identify(noCard));
}

}  // namespace

namespace {

// A pulse lasts its periods of the right timebase in simulated time, also when the clock skips
// ahead to the timebases' edges: a wait that starts on the level it looks for must not lose one.
TEST(DriverOnSimulator, PulsesLastTheirPeriodsInSimulatedTime) {
  struct Case {
    Algorithm algorithm;
    uint16_t units;
    uint64_t expected_ns;
  } cases[] = {{A::normal50ms, 1, 40 * programTimebasePeriod_ns}, {A::normal10ms, 9, 8 * programTimebasePeriod_ns},
               {A::intelligent, 3, 3 * programTimebasePeriod_ns}, {A::quickPulse, 1, 1 * fastTimebasePeriod_ns},
               {A::quickPulse, 3, 3 * fastTimebasePeriod_ns},     {A::quickPulse, 26, 26 * fastTimebasePeriod_ns}};
  for (const Case& c : cases) {
    Rig rig(F::f2764, V::v12_5, c.algorithm, c.algorithm, 0);
    rig.driver.chip_power_on();
    rig.driver.chip_enter_program_mode();
    rig.driver.chip_set_address(0, 0);
    rig.driver.chip_set_pulse_units(c.units);
    // The first pulse only synchronises with the timebase; the second shows its true length.
    rig.driver.chip_program_pulse(0x55);
    const uint64_t start_ns = rig.sim.clock_ns();
    rig.driver.chip_program_pulse(0x55);
    const uint64_t took_ns = rig.sim.clock_ns() - start_ns;
    const char* algorithm = algorithmTexts[index_of(c.algorithm)];
    EXPECT_GE(took_ns + 1, c.expected_ns) << algorithm << ", units " << c.units;
    // One period of slack for the synchronisation, plus the settle holds around the pulse.
    const uint64_t period_ns = c.algorithm == A::quickPulse ? fastTimebasePeriod_ns : programTimebasePeriod_ns;
    EXPECT_LT(took_ns, c.expected_ns + period_ns + 400'000) << algorithm << ", units " << c.units;
  }
}

}  // namespace
