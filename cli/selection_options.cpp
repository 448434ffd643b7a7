// SPDX-License-Identifier: GPL-3.0-or-later
#include "cli/selection_options.h"

#include <algorithm>
#include <cctype>
#include <vector>

#include "catalogue/catalogue.h"
#include "catalogue/selection_rules.h"

namespace {

// Applies the command line's maker, type, algorithm, gang and buffer options to a selection, in
// that order. Names are matched without regard to case by walking the tables, and the index found
// is passed to the matching choose function. The maker has to go first because a type index only
// has meaning within one maker's list. An unknown name produces a message with what can be typed
// instead. A name's position in this table is its algorithm number, so the order must not change.
constexpr const char* algorithmOptionNames[algorithmCount] = {"50ms",        "10ms",        "5ms",
                                                               "intelligent", "interactive", "quick-pulse"};
constexpr size_t closestTypesShown = 5;

std::string folded(const std::string& text) {
  std::string out = text;
  // tolower is undefined for negative values, which a plain char above 0x7F may be, hence the
  // cast.
  for (char& ch : out) ch = char(std::tolower(static_cast<unsigned char>(ch)));
  return out;
}

bool same_text(const std::string& typed, const char* name) { return folded(typed) == folded(name); }

// Edits (insert, delete, replace, swap of two neighbours) that turn a into b: how close a typed
// type is to a listed one. "27C265" is one swap from "27C256".
size_t edit_distance(const std::string& a, const std::string& b) {
  // d[i][j] is the cost of turning the first i characters of a into the first j of b. The first
  // column is all deletions, the first row all insertions.
  std::vector<std::vector<size_t>> d(a.size() + 1, std::vector<size_t>(b.size() + 1));
  for (size_t i = 0; i <= a.size(); ++i) d[i][0] = i;
  for (size_t j = 0; j <= b.size(); ++j) d[0][j] = j;
  for (size_t i = 1; i <= a.size(); ++i) {
    for (size_t j = 1; j <= b.size(); ++j) {
      d[i][j] = std::min({d[i - 1][j] + 1, d[i][j - 1] + 1, d[i - 1][j - 1] + (a[i - 1] == b[j - 1] ? 0 : 1)});
      // A swap costs 1 on top of the prefixes before the pair. For "27C265" and "27C256" that is
      // d[4][4] + 1 = 1, where two replacements would cost 2.
      if (i > 1 && j > 1 && a[i - 1] == b[j - 2] && a[i - 2] == b[j - 1]) d[i][j] = std::min(d[i][j], d[i - 2][j - 2] + 1);
    }
  }
  return d[a.size()][b.size()];
}

std::string closest_types(int manufacturer, const std::string& typed) {
  const TypeList& list = typeLists[manufacturer];
  // Pairs of distance and index into list.types, so the name can still be found after sorting.
  std::vector<std::pair<size_t, int>> ranked;
  ranked.reserve(size_t(list.count));
  // The typed text may be far longer than any type; the distance to a 13-character name is
  // bounded by its length anyway.
  const std::string key = folded(typed.substr(0, 64));
  for (int t = 0; t < list.count; ++t) ranked.emplace_back(edit_distance(key, folded(list.types[t].menuName)), t);
  // A stable sort keeps types of equal distance in catalogue order.
  std::stable_sort(ranked.begin(), ranked.end(),
                   [](const auto& a, const auto& b) { return a.first < b.first; });
  std::string out;
  for (size_t i = 0; i < ranked.size() && i < closestTypesShown; ++i) {
    if (i) out += ", ";
    out += list.types[ranked[i].second].menuName;
  }
  return out;
}

int find_type(int manufacturer, const std::string& typed) {
  const TypeList& list = typeLists[manufacturer];
  for (int t = 0; t < list.count; ++t) {
    // Either of a type's two names is accepted; the first entry that matches wins.
    if (same_text(typed, list.types[t].menuName) || same_text(typed, list.types[t].name)) return t;
  }
  return -1;
}

std::string maker_list() {
  std::string out;
  for (int m = 0; m < manufacturerCount; ++m) {
    if (m) out += ", ";
    out += manufacturerNames[m];
  }
  return out;
}

}  // namespace

int find_manufacturer(const std::string& name) {
  for (int m = 0; m < manufacturerCount; ++m) {
    if (same_text(name, manufacturerNames[m])) return m;
  }
  return -1;
}

// Indexes the table directly, so algorithm must be from 0 to algorithmCount - 1.
const char* algorithm_option_name(int algorithm) { return algorithmOptionNames[algorithm]; }

int find_algorithm(const std::string& name) {
  for (int a = 0; a < algorithmCount; ++a) {
    if (same_text(name, algorithmOptionNames[a])) return a;
  }
  return -1;
}

// Changes s step by step: when an option is refused, those applied before it stay in s, so the
// caller should not use s after false.
bool apply_selection_options(Selection& s, const CommandLine& c, std::string& error) {
  if (c.maker) {
    const int m = find_manufacturer(*c.maker);
    if (m < 0) {
      error = "--maker " + *c.maker + ": no such maker (makers: " + maker_list() + ")";
      return false;
    }
    choose_manufacturer(s, m);
  }
  if (c.type) {
    // Without --maker the type is looked up under the maker s already holds.
    const int t = find_type(s.manufacturer, *c.type);
    if (t < 0) {
      error = "--type " + *c.type + ": no such type of " + manufacturerNames[s.manufacturer] +
              " (closest: " + closest_types(s.manufacturer, *c.type) + ")";
      return false;
    }
    choose_type(s, s.manufacturer, t);
  }
  if (c.algorithm) {
    const int a = find_algorithm(*c.algorithm);
    if (a < 0) {
      error = "--algorithm " + *c.algorithm + ": use 50ms, 10ms, 5ms, intelligent, interactive or quick-pulse";
      return false;
    }
    choose_algorithm(s, a);
  }
  // The option counts sockets from 1, the selection from 0: 4 is stored as 3.
  if (c.gang) choose_gang(s, *c.gang - 1);
  if (c.bufferKiB) {
    s.bufferSize = *c.bufferKiB == 128 ? 1 : 0;
    // The text is stored beside the index, so both have to change together.
    set_selection_text(s.bufferSizeText, bufferSizeTexts[s.bufferSize]);
  }
  // Tested after the options because they can change it.
  if (!s.typeSelected) {
    error = "no type selected: give --maker and --type, or choose them in the menus first";
    return false;
  }
  return true;
}
