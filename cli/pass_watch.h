// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// Follows the passes of a command-line run: each pass timed on this machine's clock and on the
// card's (simulated time on the simulator), and shown on the progress bar as it goes.
#include <chrono>
#include <cstdint>
#include <optional>
#include <vector>

#include "catalogue/operation_range.h"
#include "cli/progress_bar.h"
#include "operations/pass_observer.h"
#include "platform/port_io.h"

struct PassTime {
  PassKind pass = PassKind::blankCheck;
  double wall_s = 0;
  double card_s = 0;
};

class PassWatch : public PassObserver {
 public:
  PassWatch(PortIo& ports, ProgressBar& progress, const OperationRange& range)
      : ports_(ports), progress_(progress), range_(range) {}

  void pass_started(PassKind pass) override;
  void socket_started(uint16_t socket) override;
  void pass_at(uint32_t chipAddress) override { progress_.update(chipAddress); }
  void pass_ended(PassKind pass) override;

  // A pass that an exception cut short is timed up to now.
  void close_open_pass();

  const std::vector<PassTime>& times() const { return times_; }

 private:
  using Clock = std::chrono::steady_clock;

  PortIo& ports_;
  ProgressBar& progress_;
  OperationRange range_;
  std::optional<PassKind> open_;
  Clock::time_point wallStart_{};
  uint64_t cardStart_ns_ = 0;
  std::vector<PassTime> times_;
};

// "blank check", "program", "verify", "read", "compare": as reports and the progress bar name them.
const char* pass_name(PassKind pass);
