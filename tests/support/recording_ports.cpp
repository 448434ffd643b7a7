// SPDX-License-Identifier: GPL-3.0-or-later
#include "support/recording_ports.h"

#include <cstdio>

// Keeps one log of port writes, port reads and holds, in the order they happen, on a simulated
// clock. Each access is stamped with the clock as it stands and only then moves it on, so an
// entry's time is the start of its step. The query methods walk that log and change nothing.
void RecordingPorts::port_out(uint16_t port, uint8_t value) {
  log_.push_back({PortAccess::Kind::out, port, value, 0, now_ns_});
  now_ns_ += accessTime_ns;
}

uint8_t RecordingPorts::port_in(uint16_t port) {
  uint8_t value = defaultRead_;
  auto queue = queued_.find(port);
  // A drained queue stays in the map, so finding the port is not enough: front() on an empty deque
  // is undefined.
  if (queue != queued_.end() && !queue->second.empty()) {
    value = queue->second.front();
    queue->second.pop_front();
  } else if (script_) {
    // The script sees the same time that the log entry gets, before this access is added to the
    // clock.
    value = script_(port, now_ns_);
  }
  log_.push_back({PortAccess::Kind::in, port, value, 0, now_ns_});
  now_ns_ += accessTime_ns;
  return value;
}

void RecordingPorts::hold_ns(uint64_t duration_ns) {
  log_.push_back({PortAccess::Kind::hold, 0, 0, duration_ns, now_ns_});
  now_ns_ += duration_ns;
}

void RecordingPorts::queue_reads(uint16_t port, std::initializer_list<uint8_t> values) {
  // The first use of a port creates its queue; later calls add behind the values still unread.
  auto& queue = queued_[port];
  queue.insert(queue.end(), values.begin(), values.end());
}

std::string format_access(const PortAccess& access) {
  // The longest line is "hold " with a 20-digit number, 26 bytes with the terminator.
  char line[48];
  switch (access.kind) {
    case PortAccess::Kind::out: std::snprintf(line, sizeof line, "out %x %02x", access.port, access.value); break;
    case PortAccess::Kind::in: std::snprintf(line, sizeof line, "in %x -> %02x", access.port, access.value); break;
    case PortAccess::Kind::hold:
      std::snprintf(line, sizeof line, "hold %llu", static_cast<unsigned long long>(access.hold_ns));
      break;
  }
  return line;
}

std::vector<std::string> RecordingPorts::log_text(bool withHolds) const {
  std::vector<std::string> lines;
  lines.reserve(log_.size());
  for (const PortAccess& access : log_) {
    if (!withHolds && access.kind == PortAccess::Kind::hold) continue;
    lines.push_back(format_access(access));
  }
  return lines;
}

std::vector<uint8_t> RecordingPorts::writes_to(uint16_t port) const {
  std::vector<uint8_t> values;
  for (const PortAccess& access : log_) {
    if (access.kind == PortAccess::Kind::out && access.port == port) values.push_back(access.value);
  }
  return values;
}

// Searches from the newest entry back. The int result keeps "never written" (-1) apart from a
// written FFh (255). Only the present log counts, so writes from before clear_log() are not found.
int RecordingPorts::last_write(uint16_t port) const {
  for (auto it = log_.rbegin(); it != log_.rend(); ++it) {
    if (it->kind == PortAccess::Kind::out && it->port == port) return it->value;
  }
  return -1;
}

int RecordingPorts::reads_of(uint16_t port) const {
  int count = 0;
  for (const PortAccess& access : log_) count += access.kind == PortAccess::Kind::in && access.port == port;
  return count;
}
