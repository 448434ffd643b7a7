// SPDX-License-Identifier: GPL-3.0-or-later
// The simulated sockets are told a type once, when it is chosen, and never while no type is.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "support/eprog_fixture.h"

namespace {

struct PlacementLog final : ChipPlacement {
  std::vector<std::string> placed;
  void place_chips(const DeviceType& type) override { placed.emplace_back(type.name); }
};

TEST(ChipPlacement, ToldOnlyWhenTheChosenTypeChanges) {
  EprogFixture f;
  PlacementLog log;
  f.e.chipPlacement = &log;
  f.tell_driver();
  EXPECT_TRUE(log.placed.empty()) << "no type chosen yet";

  f.choose_type("Intel", "27256");
  f.set_gang(4);
  f.set_algorithm(Algorithm::quickPulse);
  f.tell_driver();
  f.choose_type("Intel", "2764A/27C64");
  // Another maker blanks the type; the chips in the sockets stay as they are.
  apply_manufacturer_choice(f.e.selection_context(), 1);
  f.tell_driver();
  f.choose_type("Intel", "27256");
  EXPECT_EQ(log.placed, (std::vector<std::string>{"27256", "2764A/27C64", "27256"}));
}

}  // namespace
