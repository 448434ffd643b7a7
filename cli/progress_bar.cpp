// SPDX-License-Identifier: GPL-3.0-or-later
#include "cli/progress_bar.h"

#include <cmath>
#include <cstring>

namespace {
// Formats and redraws a one-line progress display. start stores the pass, its range and the start
// time, then calls update, which hands that stored state to line for the text and prints it;
// finish erases what was drawn. start has to come before update, which has no range or start time
// of its own.
constexpr int barWidth = 30;
constexpr auto redrawInterval = std::chrono::milliseconds(100);
}  // namespace

std::string ProgressBar::line(const std::string& pass, uint32_t first, uint32_t last, uint32_t address,
                              double elapsed_s) {
  // Both ends count: 0 to 7FFF is 32768 addresses. The + 1 is done in double, so a full 32-bit
  // range does not wrap to 0.
  const double total = double(last - first) + 1;
  const double done = address < first ? 0 : double(address - first) + 1;
  const double fraction = done > total ? 1 : done / total;
  const int filled = int(fraction * barWidth);
  char text[128];
  int n = std::snprintf(text, sizeof text, "%-11s [%s%s] %3d%%  0x%05X", pass.c_str(),
                        std::string(size_t(filled), '#').c_str(), std::string(size_t(barWidth - filled), '.').c_str(),
                        int(fraction * 100), static_cast<unsigned>(address));
  // Time left from the pace so far; nothing until the pace is known.
  if (fraction > 0.01 && fraction < 1 && n > 0 && size_t(n) < sizeof text) {
    // Scales the time spent by the work left over the work done: 30 s at a quarter leaves 90 s,
    // shown as 1:30.
    const long left_s = std::lround(elapsed_s * (1 - fraction) / fraction);
    std::snprintf(text + n, sizeof text - size_t(n), "  %ld:%02ld left", left_s / 60, left_s % 60);
  }
  return text;
}

void ProgressBar::start(const std::string& pass, uint32_t first, uint32_t last) {
  if (!enabled_) return;
  pass_ = pass;
  first_ = first;
  last_ = last;
  started_ = Clock::now();
  drawn_ = Clock::time_point{};
  update(first);
}

void ProgressBar::update(uint32_t address) {
  if (!enabled_) return;
  // The clock is read every 256th address only: a pass calls this for every byte.
  if (shown_ && ++calls_ % 256 != 0) return;
  const Clock::time_point now = Clock::now();
  if (shown_ && now - drawn_ < redrawInterval) return;
  drawn_ = now;
  // Until this is set both limits above are bypassed, so the first call draws at once; finish
  // resets it for the next pass.
  shown_ = true;
  const std::string text = line(pass_, first_, last_, address, std::chrono::duration<double>(now - started_).count());
  // The erase to the end of the line removes the tail of a longer text drawn before.
  std::fprintf(out_, "\r%s\033[K", text.c_str());
  std::fflush(out_);
}

void ProgressBar::finish() {
  if (!enabled_ || !shown_) return;
  std::fprintf(out_, "\r\033[K");
  std::fflush(out_);
  shown_ = false;
}
