// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The part of README.md between two marker comments, for the tests that run what the README tells
// a user to type. Empty when either marker is missing, so that a test can say what was lost.
#include <fstream>
#include <sstream>
#include <string>

inline std::string readme_between(const std::string& startMarker, const std::string& endMarker) {
  std::ifstream in(std::string(EPROG_SOURCE_DIR) + "/README.md");
  std::stringstream text;
  text << in.rdbuf();
  const std::string readme = text.str();
  const size_t start = readme.find(startMarker);
  const size_t end = readme.find(endMarker);
  if (start == std::string::npos || end == std::string::npos || end < start) return {};
  return readme.substr(start, end - start);
}
