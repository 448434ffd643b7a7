// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// Simulated time of the simulated programmer. Every ISA access costs accessTime_ns, the driver's
// holds advance it by their length, and a timebase poll that would only see the same level again
// jumps it to the next edge: a 50 ms pulse costs a few port accesses of wall time, not 50 ms.
//
// With a pace (EPROG_SIM_SPEED=N, N > 0) simulated time may run at most N times as fast as wall
// time: the clock sleeps whenever it gets ahead, so N = 1 takes as long as the real card.
#include <chrono>
#include <cstdint>

class SimClock {
 public:
  // One 8-bit ISA I/O cycle, rounded up.
  static constexpr uint64_t accessTime_ns = 1'000;

  explicit SimClock(double speed = 0) : speed_(speed > 0 ? speed : 0) {}

  uint64_t now_ns() const { return now_ns_; }
  double speed() const { return speed_; }

  void tick_access() { advance(accessTime_ns); }
  void advance(uint64_t duration_ns) {
    now_ns_ += duration_ns;
    if (speed_ > 0 && now_ns_ - lastPace_ns_ >= paceStep_ns) pace();
  }
  void jump_to(uint64_t t_ns) {
    if (t_ns > now_ns_) advance(t_ns - now_ns_);
  }

 private:
  // Sleeping is checked once per millisecond of simulated time, so that pacing costs nothing on
  // the per-access path and the sleeps are long enough to be honoured by the kernel.
  static constexpr uint64_t paceStep_ns = 1'000'000;
  void pace();

  double speed_ = 0;
  uint64_t now_ns_ = 0;
  uint64_t lastPace_ns_ = 0;
  bool paceStarted_ = false;
  std::chrono::steady_clock::time_point wallStart_{};
};
