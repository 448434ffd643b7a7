// SPDX-License-Identifier: GPL-3.0-or-later
#include "sim/sim_clock.h"

#include <thread>

void SimClock::pace() {
  lastPace_ns_ = now_ns_;
  const auto wallNow = std::chrono::steady_clock::now();
  if (!paceStarted_) {
    paceStarted_ = true;
    wallStart_ = wallNow - std::chrono::nanoseconds(static_cast<int64_t>(now_ns_ / speed_));
    return;
  }
  const auto due = wallStart_ + std::chrono::nanoseconds(static_cast<int64_t>(now_ns_ / speed_));
  if (due > wallNow) std::this_thread::sleep_until(due);
}
