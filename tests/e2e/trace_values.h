// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// Reading back a port trace (EPROG_TRACE, a VCD file) in the end-to-end tests.
#include <gtest/gtest.h>

#include <sstream>
#include <string>
#include <vector>

// The values of one 8-bit signal of a VCD trace, in the order written.
inline std::vector<int> trace_values(const std::string& vcd, const std::string& signal) {
  std::istringstream in(vcd);
  std::string line;
  std::string code;
  std::vector<int> values;
  while (std::getline(in, line)) {
    std::istringstream words(line);
    std::string w[6];
    for (std::string& word : w) words >> word;
    if (w[0] == "$var" && w[4] == signal) code = w[3];
    // The first values are "bxxxxxxxx": not yet written.
    if (!code.empty() && w[1] == code && w[0].size() == 9 && w[0][0] == 'b' &&
        w[0].find_first_not_of("01", 1) == std::string::npos)
      values.push_back(std::stoi(w[0].substr(1), nullptr, 2));
  }
  return values;
}

// base+4 of a run that was stopped in a pass: Vcc code in bits 6-7, Vpp code in bits 3-5. The
// pass had Vpp on; the last value written is the idle one, FAh: Vcc 3 and Vpp 7, both off.
inline void expect_vpp_was_on_and_is_off(const std::string& vcd) {
  const std::vector<int> supply = trace_values(vcd, "base4_supply");
  ASSERT_FALSE(supply.empty());
  bool vppWasOn = false;
  for (const int v : supply) vppWasOn = vppWasOn || ((v >> 3) & 7) != 7;
  EXPECT_TRUE(vppWasOn);
  EXPECT_EQ(supply.back(), 0xfa);
}
