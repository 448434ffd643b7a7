// SPDX-License-Identifier: GPL-3.0-or-later
#include "cli/catalogue_list.h"

#include <cstdio>

#include "catalogue/catalogue.h"
#include "catalogue/selection_rules.h"
#include "cli/selection_options.h"

namespace {

// The heading and the data rows share this one format, which keeps the columns aligned. The widths
// are minimums, so a longer text shifts the rest of its row.
void add_row(std::string& text, const char* maker, const char* type, const char* family, const char* vpp,
             const char* vcc, const char* algorithm, const char* size) {
  char line[160];
  std::snprintf(line, sizeof line, "%-11s %-14s %-7s %-6s %-5s %-12s %s\n", maker, type, family, vpp, vcc,
                algorithm, size);
  text += line;
}

}  // namespace

// An empty maker lists all of them. An unknown one returns false with error set and text
// untouched; otherwise rows are appended to whatever text already holds.
bool catalogue_listing(const std::string& maker, std::string& text, std::string& error) {
  int only = -1;
  if (!maker.empty()) {
    only = find_manufacturer(maker);
    if (only < 0) {
      error = "list " + maker + ": no such maker";
      return false;
    }
  }
  add_row(text, "MAKER", "TYPE", "FAMILY", "VPP", "VCC", "ALGORITHM", "BYTES");
  for (int m = 0; m < manufacturerCount; ++m) {
    if (only >= 0 && m != only) continue;
    for (int t = 0; t < typeLists[m].count; ++t) {
      // The fields as a type choice in the menus sets them, Vcc included.
      Selection s;
      // Each row starts from a fresh Selection, so nothing carries over between types and the
      // user's own choice is not involved.
      choose_type(s, m, t);
      add_row(text, manufacturerNames[m], device_type(m, t).menuName, s.familyText, s.vppText, s.vccText,
              algorithm_option_name(s.algorithm), std::to_string(familySizes[s.family]).c_str());
    }
  }
  return true;
}
