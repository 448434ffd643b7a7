// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// Port-sequence expectations written in the words of the pin protocol, relative to base 280h:
//   "write N VV"  an image write of base+N and its settle time
//   "put N VV"    a direct write of base+N
//   "settle"      a settle time alone
//   "level VV"    a supply change: base+4 = VV, its settle time, then the supply time
//   "sample VV"   a settle time, then base+0 read, answering VV
//   "in N VV"     base+N read at once, answering VV
//   "wait N"      N timebase periods as the toggling timebase below answers them
#include <gtest/gtest.h>

#include <cstdio>
#include <initializer_list>
#include <sstream>
#include <string>
#include <vector>

#include "adapter/adapter_driver.h"
#include "support/recording_ports.h"

inline constexpr uint16_t testBase = 0x280;
inline constexpr uint8_t dataBusAnswer = 0x5a;
// base+6 as the timebase script answers: both timebases high, low, high; the over-current
// sense bits (4 and 5) always normal.
inline constexpr uint8_t statusHigh = 0xf0;
inline constexpr uint8_t statusLow = 0x30;

inline std::vector<std::string> expand(std::initializer_list<const char*> steps, uint16_t base = testBase) {
  std::vector<std::string> lines;
  char line[48];
  auto port_line = [&](const char* format, unsigned offset, unsigned value) {
    std::snprintf(line, sizeof line, format, base + offset, value);
    lines.push_back(line);
  };
  const std::string settle = "hold " + std::to_string(settleHold_ns);
  for (const char* step : steps) {
    std::istringstream words(step);
    std::string word;
    words >> word;
    unsigned a = 0;
    unsigned b = 0;
    words >> std::hex >> a >> b;
    if (word == "write") {
      port_line("out %x %02x", a, b);
      lines.push_back(settle);
    } else if (word == "put") {
      port_line("out %x %02x", a, b);
    } else if (word == "settle") {
      lines.push_back(settle);
    } else if (word == "level") {
      port_line("out %x %02x", 4, a);
      lines.push_back(settle);
      lines.push_back("hold " + std::to_string(supplyHold_ns));
    } else if (word == "sample") {
      lines.push_back(settle);
      port_line("in %x -> %02x", 0, a);
    } else if (word == "in") {
      port_line("in %x -> %02x", a, b);
    } else if (word == "wait") {
      std::istringstream count(step);
      count >> word >> std::dec >> a;
      for (unsigned i = 0; i < a; ++i) {
        for (const uint8_t status : {statusHigh, statusLow, statusHigh}) {
          lines.push_back(settle);
          port_line("in %x -> %02x", 6, status);
        }
      }
    } else {
      ADD_FAILURE() << "unknown step " << step;
    }
  }
  return lines;
}

// What adapter_reset writes: the mode word, then the images of base+0, 1, 2, 4 and 6.
inline std::vector<std::string> reset_sequence() {
  return expand({"put 3 80", "write 0 00", "write 1 00", "write 2 00", "write 4 fa", "write 6 0f"});
}

// Names the first access that differs, with its neighbours, instead of dumping two long lists.
inline void expect_sequence(const std::vector<std::string>& actual, const std::vector<std::string>& expected) {
  size_t i = 0;
  while (i < actual.size() && i < expected.size() && actual[i] == expected[i]) ++i;
  if (i == actual.size() && i == expected.size()) return;
  std::ostringstream report;
  report << "first difference at access " << i << " of " << actual.size() << " (expected " << expected.size()
         << ")\n";
  const size_t from = i >= 3 ? i - 3 : 0;
  for (size_t k = from; k < i + 4 && (k < actual.size() || k < expected.size()); ++k) {
    report << (k == i ? "> " : "  ") << (k < actual.size() ? actual[k] : "(none)") << "   |   "
           << (k < expected.size() ? expected[k] : "(none)") << "\n";
  }
  ADD_FAILURE() << report.str();
}

// A driver on recorded ports at 280h after adapter_init. The data bus answers 5Ah; the status
// port is a timebase that toggles with every read so that each period takes exactly three
// samples (high, low, high).
struct RecordedDriver {
  RecordingPorts ports;
  AdapterDriver driver{ports};
  int statusReads = 0;

  explicit RecordedDriver(uint16_t base = testBase) {
    ports.set_read_script([this, base](uint16_t port, uint64_t) -> uint8_t {
      if (port == base) return dataBusAnswer;
      if (port == base + 6) return statusReads++ % 3 == 1 ? statusLow : statusHigh;
      return 0xff;
    });
    driver.adapter_set_ports(base);
    driver.adapter_init();
    ports.clear_log();
  }
};
