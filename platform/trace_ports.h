// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// Wraps any port backend and writes every port access as a Value Change Dump (GTKWave opens
// it): one 8-bit signal per output register of the card and one per sampled input, each with an
// event beside it that fires on every access, so that a write or read of the value the register
// already had still shows (and counts). Stamped in nanoseconds by the wrapped backend's clock
// (simulated time on the simulator, the monotonic clock on the real card), counted from the
// moment the trace starts.
#include <cstdint>
#include <cstdio>
#include <memory>
#include <string>

#include "platform/port_io.h"

class TracePorts : public PortIo {
 public:
  // Writes the dump to out, which stays the caller's; ports are told apart relative to base.
  // name is how messages call the dump.
  TracePorts(PortIo& inner, FILE* out, uint16_t base, std::string name = "the port trace");
  ~TracePorts() override;
  TracePorts(const TracePorts&) = delete;
  TracePorts& operator=(const TracePorts&) = delete;

  void port_out(uint16_t port, uint8_t value) override;
  uint8_t port_in(uint16_t port) override;
  void hold_ns(uint64_t duration_ns) override { inner_.hold_ns(duration_ns); }
  uint64_t clock_ns() override { return inner_.clock_ns(); }

  // Closes out when the trace ends (for a file the trace opened itself).
  void own_file() { ownsFile_ = true; }

  // Ends the dump: flushes it (and closes a file of its own). False with error when any part of
  // it could not be written (a full disk, an I/O error): the trace is then incomplete. After the
  // first failed write nothing more is written. Safe to call twice.
  bool finish(std::string& error);

 private:
  static constexpr int signalCount = 11;
  void access(int signal, uint8_t value, uint64_t clock_ns);
  void note_failure();

  PortIo& inner_;
  FILE* out_;
  uint16_t base_;
  std::string name_;
  bool ownsFile_ = false;
  bool finished_ = false;
  int failedErrno_ = 0;  // the first failed write's errno; 0 while everything was written
  uint64_t start_ns_ = 0;
  uint64_t lastStamp_ns_ = 0;
  bool stamped_ = false;
  int last_[signalCount] = {};
};

// Opens path and wraps inner with a trace into it; nullptr with error when the file cannot be
// written.
std::unique_ptr<TracePorts> wrap_with_trace(PortIo& inner, uint16_t base, const std::string& path, std::string& error);
