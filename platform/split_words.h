// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// Blank- or TAB-separated words of a line, without any quoting: a word never holds a blank.
#include <string>
#include <vector>

inline std::vector<std::string> split_words(const std::string& text) {
  std::vector<std::string> words;
  std::string word;
  for (const char c : text) {
    if (c == ' ' || c == '\t') {
      if (!word.empty()) words.push_back(word);
      word.clear();
    } else {
      word += c;
    }
  }
  if (!word.empty()) words.push_back(word);
  return words;
}
