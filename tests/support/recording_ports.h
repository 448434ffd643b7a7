// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// A port backend for tests: it logs every access and answers reads from a script. Its clock
// advances 1 us per port access plus every hold, so timebase waits and watchdogs can be scripted
// in simulated time.
#include <cstdint>
#include <deque>
#include <functional>
#include <initializer_list>
#include <map>
#include <string>
#include <vector>

#include "platform/port_io.h"

struct PortAccess {
  enum class Kind { out, in, hold };
  Kind kind = Kind::out;
  uint16_t port = 0;       // out and in
  uint8_t value = 0;       // the byte written or answered
  uint64_t hold_ns = 0;    // hold
  uint64_t time_ns = 0;    // the clock when the access began
};

class RecordingPorts : public PortIo {
 public:
  static constexpr uint64_t accessTime_ns = 1'000;

  // Answers a read that no queued value answers; gets the port and the clock.
  using ReadScript = std::function<uint8_t(uint16_t port, uint64_t now_ns)>;

  void port_out(uint16_t port, uint8_t value) override;
  uint8_t port_in(uint16_t port) override;
  void hold_ns(uint64_t duration_ns) override;
  uint64_t clock_ns() override { return now_ns_; }

  // Reads of a port take these values first, in order; then the script, then the default (FFh).
  void queue_reads(uint16_t port, std::initializer_list<uint8_t> values);
  void set_read_script(ReadScript script) { script_ = std::move(script); }
  void set_default_read(uint8_t value) { defaultRead_ = value; }

  const std::vector<PortAccess>& log() const { return log_; }
  void clear_log() { log_.clear(); }

  // The log as lines like "out 283 80", "in 286 -> 3f" and "hold 20000" (ports and values in
  // lower-case hex, holds in decimal ns); holds are left out when asked.
  std::vector<std::string> log_text(bool withHolds = true) const;
  // The values written to one port, in order.
  std::vector<uint8_t> writes_to(uint16_t port) const;
  // The last value written to a port, or -1 when it was never written.
  int last_write(uint16_t port) const;
  int reads_of(uint16_t port) const;

 private:
  std::vector<PortAccess> log_;
  std::map<uint16_t, std::deque<uint8_t>> queued_;
  ReadScript script_;
  uint8_t defaultRead_ = 0xff;
  uint64_t now_ns_ = 0;
};

std::string format_access(const PortAccess& access);
