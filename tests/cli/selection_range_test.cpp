// SPDX-License-Identifier: GPL-3.0-or-later
// The selection and range of a command-line run: epp.dat's choice changed by options under the
// menus' rules, and the range prompts' limits.
#include <gtest/gtest.h>

#include <string>

#include "cli/range_options.h"
#include "cli/selection_options.h"
#include "shell/settings_files.h"
#include "support/selection_file.h"

namespace {

// What the menus left in epp.dat: Intel 27256, intelligent at 12.5 V, 4 sockets.
Selection from_epp_dat() {
  Selection s;
  // Goes through the parser for epp.dat's text instead of setting fields one by one, so the tests
  // start from what reading such a file gives.
  parse_selection_text(s, selection_file("Intel", "27256", "27256", "12.5V", 4, "intelligent", "6.0V"));
  return s;
}

// A null pointer means that the option was not given.
struct Options {
  const char* maker = nullptr;
  const char* type = nullptr;
  const char* algorithm = nullptr;
};

// Copies the options that are set and leaves the other fields as CommandLine makes them, so a
// missing option looks the same as on a real command line.
CommandLine with(const Options& o) {
  CommandLine c;
  c.command = CliCommand::autoProgram;
  if (o.maker) c.maker = o.maker;
  if (o.type) c.type = o.type;
  if (o.algorithm) c.algorithm = o.algorithm;
  return c;
}

TEST(SelectionOptions, ChangeWhatEppDatSaysByTheMenusRules) {
  const struct {
    Options options;
    const char* type;
    const char* vpp;
    const char* algorithm;
    const char* vcc;
  } cases[] = {
      {{}, "27256", "12.5V", "intelligent", "6.0V"},                         // epp.dat alone
      {{nullptr, "p27256"}, "P27256", "12.75V", "quick-pulse", "6.25V"},      // same maker, any case
      {{"dOn'T cArE", "27C256 -12.5V"}, "27C256", "12.5V", "intelligent", "6.0V"},  // with the suffix
      {{"DON'T CARE", "27c256"}, "27C256", "12.5V", "intelligent", "6.0V"},        // without it
      {{nullptr, nullptr, "quick-pulse"}, "27256", "12.75V", "quick-pulse", "6.25V"},  // 12.5 V -> 12.75 V
      {{nullptr, "P27256", "intelligent"}, "P27256", "12.5V", "intelligent", "6.0V"},  // and back
      {{nullptr, "2816A", "quick-pulse"}, "2816A", "5.0V", "quick-pulse", "5.0V"},     // EEPROM: 5 V
  };
  for (const auto& k : cases) {
    // Starts afresh for each row; otherwise a type or algorithm from one row would carry over into
    // the next.
    Selection s = from_epp_dat();
    std::string error;
    // The order inside matters when both options are given: P27256 brings 12.75 V and quick-pulse,
    // and intelligent then takes it to 12.5 V and 6.0 V. With the type applied last, the typed
    // algorithm would be lost.
    ASSERT_TRUE(apply_selection_options(s, with(k.options), error)) << error;
    // The type is stored without the voltage suffix, even when the suffix was typed to pick it.
    EXPECT_STREQ(s.type, k.type);
    EXPECT_STREQ(s.vppText, k.vpp) << k.type;
    EXPECT_STREQ(s.algorithmText, k.algorithm) << k.type;
    EXPECT_STREQ(s.vccText, k.vcc) << k.type;
    // None of these options concerns the gang, so epp.dat's four sockets must survive.
    EXPECT_STREQ(s.gangText, "4 sockets");
  }
}

TEST(SelectionOptions, RefusalsNameTheOptionAndWhatWouldDo) {
  const struct {
    Options options;
    // The start of the message is enough: the lists of makers and closest types go on after it.
    const char* says;
  } cases[] = {
      {{"Intelx"}, "--maker Intelx: no such maker (makers: DON'T CARE, AMD,"},
      {{nullptr, "27C265"}, "--type 27C265: no such type of Intel (closest: 27C256, 27256, 87C256,"},
      {{nullptr, nullptr, "fast"}, "--algorithm fast: use 50ms, 10ms, 5ms, intelligent, interactive or quick-pulse"},
      // Another maker blanks the type, as the MANUFACTURER menu does: nothing is selected then.
      {{"AMD"}, "no type selected"},
  };
  for (const auto& k : cases) {
    Selection s = from_epp_dat();
    std::string error;
    EXPECT_FALSE(apply_selection_options(s, with(k.options), error));
    EXPECT_EQ(error.rfind(k.says, 0), 0u) << error;
  }
  Selection nothing;  // no epp.dat
  std::string error;
  // With neither a saved choice nor options there is no type to work on, so the call has to
  // refuse.
  EXPECT_FALSE(apply_selection_options(nothing, with({}), error));
}

TEST(RangeOptions, TheRangePromptsLimits) {
  // Both ends of a range are included. For refused rows the three numbers are fillers that no
  // check reads.
  const struct {
    const char* range;
    const char* bufferStart;
    const char* loadAt;
    uint32_t start, end, buffer;
    const char* error;  // start of the message, nullptr when accepted
  } cases[] = {
      {nullptr, nullptr, "0", 0, 0x7fff, 0, nullptr},  // the whole 27256
      {"100-1ff", "0x8000", "ffff", 0x100, 0x1ff, 0x8000, nullptr},
      {"7FFF-7FFF", "FFFF", "0", 0x7fff, 0x7fff, 0xffff, nullptr},
      {"0-8000", nullptr, "0", 0, 0, 0, "--range 0-8000: the end 8000 is past the 27256's last address 7FFF"},
      {"8000-8001", nullptr, "0", 0, 0, 0, "--range 8000-8001: the start 8000 is past"},
      {"200-1FF", nullptr, "0", 0, 0, 0, "--range 200-1FF: the end 1FF is below the start 200"},
      {"100", nullptr, "0", 0, 0, 0, "--range 100: give START-END"},
      {"1G-2", nullptr, "0", 0, 0, 0, "--range 1G-2: not a hexadecimal address"},
      {"0-100000", nullptr, "0", 0, 0, 0, "--range 0-100000: not a hexadecimal address of at most five digits"},
      {nullptr, "10000", "0", 0, 0, 0, "--buffer-start 10000: past the 64K buffer's last address FFFF"},
      {nullptr, nullptr, "10000", 0, 0, 0, "--load-at 10000: past the 64K buffer's last address FFFF"},
  };
  // Sets the limits for the rows below: the 27256 ends at 7FFF and the 64K buffer at FFFF. So
  // 0-8000 is refused by one address, while 7FFF-7FFF with the buffer start FFFF is a single byte
  // that just fits both.
  const Selection s = from_epp_dat();
  for (const auto& k : cases) {
    CommandLine c;
    // Without a range the whole chip is taken, and without a buffer start 0. Typed addresses are
    // hexadecimal, in either case and with or without 0x: "100-1ff" with "0x8000" gives 0x100 to
    // 0x1FF at 0x8000.
    if (k.range) c.range = k.range;
    if (k.bufferStart) c.bufferStart = k.bufferStart;
    c.loadAt = k.loadAt;
    RunRange r;
    std::string error;
    const bool ok = resolve_range(s, c, r, error);
    if (k.error) {
      EXPECT_FALSE(ok);
      EXPECT_EQ(error.rfind(k.error, 0), 0u) << error;
      // A refused row ends here, since r holds no result worth comparing.
      continue;
    }
    ASSERT_TRUE(ok) << error;
    EXPECT_EQ(r.range.chipStart, k.start);
    EXPECT_EQ(r.range.chipEnd, k.end);
    // The load address is not compared; its rows show that ffff is accepted and 10000 refused.
    EXPECT_EQ(r.range.bufferStart, k.buffer);
  }
}

}  // namespace
