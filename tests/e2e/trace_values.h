// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// Reading back a port trace (EPROG_TRACE, a VCD file) in the end-to-end tests.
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
