// SPDX-License-Identifier: GPL-3.0-or-later
#include "cli/range_options.h"

#include <algorithm>
#include <cctype>
#include <cstdio>

#include "console/hex_text.h"
#include "catalogue/catalogue.h"

namespace {

// A hexadecimal address as the range prompts take it (at most five digits, 1FFFF being the
// highest address of any chip or buffer), with an optional 0x in front as scripts write it.
bool parse_address(std::string text, uint32_t& value) {
  // The prefix goes only when something follows it; a bare "0x" stays whole and fails the digit
  // test on its x.
  if (text.size() > 2 && text[0] == '0' && (text[1] == 'x' || text[1] == 'X')) text.erase(0, 2);
  // Five digits still allow values up to FFFFF, so resolve_range has to compare the result with
  // the chip or buffer size.
  if (text.empty() || text.size() > 5) return false;
  if (!std::all_of(text.begin(), text.end(), [](char ch) { return std::isxdigit(static_cast<unsigned char>(ch)); }))
    return false;
  return hex_text_to_long(text.c_str(), value) == 1;
}

std::string hex(uint32_t value) {
  char text[16];
  std::snprintf(text, sizeof text, "%X", static_cast<unsigned>(value));
  return text;
}

// typed is the option's whole value, for the message.
bool address_option(const char* option, const std::string& typed, const std::string& text, uint32_t& value,
                    std::string& error) {
  if (parse_address(text, value)) return true;
  error = std::string(option) + " " + typed + ": not a hexadecimal address of at most five digits";
  return false;
}

}  // namespace

const char* lane_name(InterleaveMode lane) {
  switch (lane) {
    case InterleaveMode::none: return "both";
    case InterleaveMode::even: return "even";
    case InterleaveMode::odd: return "odd";
  }
  return "both";
}

// Sets the defaults first, then lets each given option overwrite its part and checks it at once.
// The first bad value ends the work, and out may then be partly filled, so it is only usable after
// a true result.
bool resolve_range(const Selection& s, const CommandLine& c, RunRange& out, std::string& error) {
  // The remainder keeps a family number past the table's end from reading outside it.
  const uint32_t chipSize = familySizes[s.family % familyCount];
  // Sizes are one more than the last address: 0x20000 ends at 1FFFF, 0x10000 at FFFF. That is why
  // the checks below refuse a value equal to the size.
  const uint32_t bufferSize = s.bufferSize ? 0x20000 : 0x10000;
  const std::string chip = std::string("the ") + s.type + "'s last address " + hex(chipSize - 1);
  const std::string buffer = "the " + std::string(bufferSizeTexts[s.bufferSize % bufferSizeCount]) +
                             " buffer's last address " + hex(bufferSize - 1);
  OperationRange& r = out.range;
  r = OperationRange{0, chipSize - 1, 0};

  if (c.range) {
    const size_t dash = c.range->find('-');
    if (dash == std::string::npos) {
      error = "--range " + *c.range + ": give START-END, e.g. 0-7FFF";
      return false;
    }
    // The split is at the first dash and the rest goes whole to the parser, so "0-7F-FF" is
    // refused for its second dash, and "-7FFF" for its empty start.
    if (!address_option("--range", *c.range, c.range->substr(0, dash), r.chipStart, error) ||
        !address_option("--range", *c.range, c.range->substr(dash + 1), r.chipEnd, error))
      return false;
    if (r.chipStart >= chipSize) {
      error = "--range " + *c.range + ": the start " + hex(r.chipStart) + " is past " + chip;
      return false;
    }
    if (r.chipEnd >= chipSize) {
      error = "--range " + *c.range + ": the end " + hex(r.chipEnd) + " is past " + chip;
      return false;
    }
    // Equal ends pass: the end is included, so 100-100 is a range of one address.
    if (r.chipEnd < r.chipStart) {
      error = "--range " + *c.range + ": the end " + hex(r.chipEnd) + " is below the start " + hex(r.chipStart);
      return false;
    }
  }
  if (c.bufferStart) {
    if (!address_option("--buffer-start", *c.bufferStart, *c.bufferStart, r.bufferStart, error)) return false;
    if (r.bufferStart >= bufferSize) {
      error = "--buffer-start " + *c.bufferStart + ": past " + buffer;
      return false;
    }
  }
  // Parsed on every run, with no test for whether it was given, so the default text in the command
  // line must be a valid address too.
  if (!address_option("--load-at", c.loadAt, c.loadAt, out.loadAt, error)) return false;
  if (out.loadAt >= bufferSize) {
    error = "--load-at " + c.loadAt + ": past " + buffer;
    return false;
  }
  // Any text other than "even" or "odd" means both lanes.
  out.lane = c.lane == "even" ? InterleaveMode::even : c.lane == "odd" ? InterleaveMode::odd : InterleaveMode::none;
  return true;
}
