// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// A progress bar per pass on stderr, for a person watching a long run: the pass, a bar, percent,
// the current chip address and the time left. Drawn on one line with a carriage return, and at
// most ten times a second, so that it costs nothing against the port accesses of a pass.
#include <chrono>
#include <cstdint>
#include <cstdio>
#include <string>

class ProgressBar {
 public:
  // enabled false: every call does nothing (stderr is not a terminal, or --quiet).
  ProgressBar(std::FILE* out, bool enabled) : out_(out), enabled_(enabled) {}

  void start(const std::string& pass, uint32_t first, uint32_t last);
  // The pass has reached chip address address (first..last).
  void update(uint32_t address);
  // Clears the line for what comes next.
  void finish();

  // The line itself, for a pass at address after elapsed_s seconds.
  static std::string line(const std::string& pass, uint32_t first, uint32_t last, uint32_t address,
                          double elapsed_s);

 private:
  using Clock = std::chrono::steady_clock;

  std::FILE* out_;
  bool enabled_;
  bool shown_ = false;
  uint32_t calls_ = 0;
  std::string pass_;
  uint32_t first_ = 0;
  uint32_t last_ = 0;
  Clock::time_point started_{};
  Clock::time_point drawn_{};
};
