// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The one door to the adapter card's nine I/O ports. The driver reaches the hardware only through
// port_out and port_in; the simulated card, the real ports, "no card" and the test recorder all sit
// behind this interface (a trace writer can wrap any of them).
#include <cstdint>

class PortIo {
 public:
  virtual ~PortIo() = default;

  virtual void port_out(uint16_t port, uint8_t value) = 0;
  virtual uint8_t port_in(uint16_t port) = 0;

  // Keeps the lines as they are for at least duration_ns: the settle and supply delays between
  // port accesses. A busy wait on the monotonic clock on the real card, an advance of the simulated
  // clock on the simulator.
  virtual void hold_ns(uint64_t duration_ns) = 0;

  // The backend's own clock in nanoseconds: simulated time on the simulator, the monotonic clock
  // on the real card. Trace timestamps and the timebase watchdog read it.
  virtual uint64_t clock_ns() = 0;
};
