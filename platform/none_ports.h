// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// No card in the slot: every read returns FFh, as an ISA bus that nothing drives does, and writes
// go nowhere. The identification therefore fails and the user reaches the error screen and the
// demonstration mode.
#include <cstdint>

#include "platform/port_io.h"

class NonePorts : public PortIo {
 public:
  static constexpr uint64_t accessTime_ns = 1'000;

  void port_out(uint16_t, uint8_t) override { now_ns_ += accessTime_ns; }
  uint8_t port_in(uint16_t) override {
    now_ns_ += accessTime_ns;
    return 0xff;
  }
  // Nothing to wait for: the hold only advances the backend's own clock, so that a timebase wait
  // still meets its watchdog without costing wall time.
  void hold_ns(uint64_t duration_ns) override { now_ns_ += duration_ns; }
  uint64_t clock_ns() override { return now_ns_; }

 private:
  uint64_t now_ns_ = 0;
};
