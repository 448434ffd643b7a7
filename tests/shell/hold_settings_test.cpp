// SPDX-License-Identifier: GPL-3.0-or-later
#include "shell/hold_settings.h"

#include <gtest/gtest.h>
#include <sys/wait.h>

#include <cstdlib>
#include <map>

#include "support/temp_dir.h"

namespace {

// Checks how the driver's two hold times are taken from EPROG_SETTLE_US and EPROG_SUPPLY_US, which
// are given in microseconds and kept in nanoseconds. The table test feeds pairs of settings to
// holds_from_environment through a lookup of its own, so the real environment plays no part; the
// second test starts the built program and sees the refusal from outside. In a row a null pointer
// stands for an unset variable, and the two ns values are compared only when the row is accepted.
struct HoldCase {
  const char* settle;
  const char* supply;
  bool accepted;
  uint64_t settle_ns, supply_ns;
  const char* named;  // the setting the message names
};

TEST(HoldSettings, ValuesFromTheEnvironment) {
  // Settle runs from 1 to 10000, so 10000 gives 10'000'000 ns and 10001 is refused; supply may
  // also be 0. Unset and empty both give the defaults.
  const HoldCase cases[] = {
      {nullptr, nullptr, true, settleHold_ns, supplyHold_ns, ""},
      {"", "", true, settleHold_ns, supplyHold_ns, ""},
      {"1", "0", true, 1'000, 0, ""},
      {"10000", "250", true, 10'000'000, 250'000, ""},
      {"0", nullptr, false, 0, 0, "EPROG_SETTLE_US=0: give whole microseconds from 1 "},
      {"abc", nullptr, false, 0, 0, "EPROG_SETTLE_US=abc:"},
      {"-5", nullptr, false, 0, 0, "EPROG_SETTLE_US=-5:"},
      {"2.5", nullptr, false, 0, 0, "EPROG_SETTLE_US=2.5:"},
      {" 5", nullptr, false, 0, 0, "EPROG_SETTLE_US= 5:"},
      {"10001", nullptr, false, 0, 0, "EPROG_SETTLE_US=10001:"},
      {"99999999999999999999", nullptr, false, 0, 0, "EPROG_SETTLE_US=99999999999999999999:"},
      {"5", "-1", false, 0, 0, "EPROG_SUPPLY_US=-1:"},
      {"5", "1e3", false, 0, 0, "EPROG_SUPPLY_US=1e3:"},
      {"5", "7\x1b[2J", false, 0, 0, "EPROG_SUPPLY_US=7?[2J:"},
  };
  for (const HoldCase& c : cases) {
    SCOPED_TRACE(std::string(c.settle ? c.settle : "(unset)") + " / " + (c.supply ? c.supply : "(unset)"));
    const std::map<std::string, const char*> vars{{"EPROG_SETTLE_US", c.settle}, {"EPROG_SUPPLY_US", c.supply}};
    DriverHolds holds;
    std::string error;
    // The map holds just these two names, so at() throws if any other variable is asked for.
    const bool ok = holds_from_environment([&](const char* name) { return vars.at(name); }, holds, error);
    EXPECT_EQ(ok, c.accepted) << error;
    if (c.accepted) {
      EXPECT_EQ(holds.settle_ns, c.settle_ns);
      EXPECT_EQ(holds.supply_ns, c.supply_ns);
    } else {
      EXPECT_EQ(error.find(c.named), 0u) << error;
    }
  }
}

// The program refuses a bad hold before it starts, the menus and a command alike: one line on
// stderr, exit status 2.
TEST(HoldSettings, TheProgramRefusesABadHoldAtStart) {
  for (const char* args : {"", " blank --maker intel --type 27256"}) {
    SCOPED_TRACE(args);
    TempDir dir;
    const std::string command = "cd '" + dir.path() + "' && EPROG_SIM_DIR='" + dir.path() + "' EPROG_SETTLE_US=0 '" EPROG_BINARY "'" +
                                args + " </dev/null >/dev/null 2>stderr.txt";
    // system() returns a wait status, so the exit code must be unpacked before it is compared.
    const int status = std::system(command.c_str());
    ASSERT_TRUE(WIFEXITED(status));
    EXPECT_EQ(WEXITSTATUS(status), 2);
    const std::string err = dir.read("stderr.txt");
    EXPECT_EQ(err.find("eprog: EPROG_SETTLE_US=0: give whole microseconds from 1 (the floor"), 0u) << err;
    EXPECT_EQ(err.back(), '\n');
  }
}

}  // namespace
