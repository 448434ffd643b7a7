// SPDX-License-Identifier: GPL-3.0-or-later
// Programs and reads back a 27C010 (Intel "27010": family "271000", 128 KiB, quick-pulse at
// 12.75 V) in all eight sockets through the driver on the simulated programmer, and prints how
// long that took on this machine against the simulated time it stands for. An argument gives a
// shorter chip range in bytes (for profiling).
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <algorithm>
#include <vector>

#include "adapter/adapter_driver.h"
#include "bench/bench_image.h"
#include "support/driver_passes.h"
#include "sim/simulated_programmer.h"

namespace {
constexpr uint16_t eightSockets = 7;
}  // namespace

int main(int argc, char** argv) {
  SimulatedProgrammer sim;  // no folder: nothing loaded or saved
  AdapterDriver driver(sim);
  driver.adapter_set_ports(0x280);
  driver.adapter_init();
  sim.insert_chips(Family::f271000, Vpp::v12_75, Algorithm::quickPulse);
  driver.driver_set_device({Family::f271000, Vpp::v12_75, eightSockets, Algorithm::quickPulse, Vcc::v6_25});

  uint32_t size = familySizes[index_of(Family::f271000)];
  if (argc > 1) size = std::min<uint32_t>(size, uint32_t(std::strtoul(argv[1], nullptr, 0)));
  std::vector<uint8_t> image(size);
  BenchImage bytes;
  for (uint8_t& b : image) b = bytes.next();

  const auto wallStart = std::chrono::steady_clock::now();
  const GangProgramResult programmed = gang_program_pass(driver, image);
  const uint64_t programAccesses = sim.counters().accesses();
  const uint64_t programSim_ns = sim.clock_ns();
  const auto wallProgrammed = std::chrono::steady_clock::now();
  int mismatches = 0;
  for (uint16_t s = 0; s < 8; ++s)
    if (socket_read_pass(driver, s, size) != image) ++mismatches;
  const auto wallEnd = std::chrono::steady_clock::now();

  const double wall_s = std::chrono::duration<double>(wallEnd - wallStart).count();
  const double programWall_s = std::chrono::duration<double>(wallProgrammed - wallStart).count();
  const uint64_t accesses = sim.counters().accesses();
  std::printf("27C010, %u bytes, quick-pulse, 8 sockets: program pass and 8 read passes\n", unsigned(size));
  std::printf("  wall time          %.3f s (program %.3f s, read %.3f s)\n", wall_s, programWall_s, wall_s - programWall_s);
  std::printf("  port accesses      %llu (program %llu, read %llu)\n", (unsigned long long)accesses,
              (unsigned long long)programAccesses, (unsigned long long)(accesses - programAccesses));
  std::printf("  accesses/second    %.1f million\n", double(accesses) / wall_s / 1e6);
  std::printf("  simulated time     %.1f s (program %.1f s, read %.1f s)\n", sim.clock_ns() / 1e9, programSim_ns / 1e9,
              (sim.clock_ns() - programSim_ns) / 1e9);
  std::printf("  program pulses     %llu\n", (unsigned long long)programmed.pulses);
  std::printf("  sockets that read back wrong: %d\n", mismatches);
  return mismatches == 0 ? 0 : 1;
}
