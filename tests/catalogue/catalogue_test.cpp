// SPDX-License-Identifier: GPL-3.0-or-later
#include "catalogue/catalogue.h"

#include <gtest/gtest.h>

#include <cstring>
#include <set>
#include <string>

namespace {

// Walks every type and names the bad one by maker and index.
TEST(Catalogue, EveryTypeIsConsistentWithItsTables) {
  int total = 0;
  for (int m = 0; m < manufacturerCount; ++m) {
    // Stops the test on a mismatch, because the loop below takes its bound from typeCounts and
    // would otherwise ask for entries that the list does not have.
    ASSERT_EQ(typeLists[m].count, typeCounts[m]) << manufacturerNames[m];
    for (int t = 0; t < typeCounts[m]; ++t) {
      const DeviceType& d = device_type(m, t);
      SCOPED_TRACE(std::string(manufacturerNames[m]) + " #" + std::to_string(t) + " " + d.menuName);
      EXPECT_LT(index_of(d.family), familyCount);
      EXPECT_LT(index_of(d.vpp), vppCount);
      EXPECT_LT(index_of(d.algorithm), algorithmCount);
      EXPECT_LE(std::strlen(d.menuName), 19u);
      // Only the generic list carries the voltage as a suffix of the menu text.
      if (m == 0) {
        // With a start position of 0, rfind can match at the beginning and nowhere else, which
        // makes this a prefix test: "2716B -12.5V" has to begin with "2716B -".
        EXPECT_EQ(std::string(d.menuName).rfind(std::string(d.name) + " -", 0), 0u);
      } else {
        EXPECT_STREQ(d.menuName, d.name);
      }
      // The 5-volt EEPROMs and only they program at 5.0 V.
      EXPECT_EQ(family_is_eeprom(d.family), d.vpp == Vpp::v5_0);
      ++total;
    }
  }
  // A type added to or taken from any maker changes this sum, and with it the row count that the
  // listing test in tests/cli/report_test.cpp expects.
  EXPECT_EQ(total, 198);
}

TEST(Catalogue, FamiliesWithoutTypesAndTheirUsers) {
  // A multiset keeps duplicates, so count() gives the number of types that use a family.
  std::multiset<int> used;
  for (int m = 0; m < manufacturerCount; ++m)
    for (int t = 0; t < typeCounts[m]; ++t) used.insert(index_of(device_type(m, t).family));
  // Families 6 and 10 have a place in the numbering though no type refers to them; closing the gap
  // would shift the later indices.
  EXPECT_EQ(used.count(6), 0u);
  EXPECT_EQ(used.count(10), 0u);
  EXPECT_EQ(used.count(7), 1u);
  EXPECT_EQ(used.count(11), 1u);
  EXPECT_EQ(used.count(12), 2u);
  EXPECT_EQ(familySizes[7], 8912u);
}

struct TypeCase {
  int manufacturer;
  char key;
  const char* menuName;
  const char* name;
  uint16_t family, vpp, algorithm;
};

TEST(Catalogue, TypesAtTheirMenuKeys) {
  const TypeCase cases[] = {
      {0, '1', "2716B -12.5V", "2716B", 0, 4, 2},
      {0, '2', "27(C)16 -25V", "27(C)16", 0, 0, 1},
      {0, 'L', "2864A -5V", "2864A", 15, 5, 1},
      {5, 'A', "P2764A", "P2764A", 2, 3, 5},
      {5, 'M', "27010", "27010", 8, 3, 5},
      {7, 'J', "27CP64", "27CP64", 7, 2, 4},
      {3, '8', "271000", "271000", 9, 3, 5},
      {3, '9', "271001", "271001", 8, 3, 5},
      {8, '5', "27(C)256C/D", "27(C)256C/D", 12, 1, 3},
      {8, 'A', "27C256A", "27C256A", 1, 4, 3},
      {10, '3', "27C256", "27C256", 5, 4, 3},
      {11, '1', "2816A", "2816A", 13, 5, 1},
      {16, 'J', "TC571001D", "TC571001D", 9, 3, 5},
      {19, '2', "2864A", "2864A", 15, 5, 2},
  };
  for (const TypeCase& c : cases) {
    // Keys map to entries counted from 0: '1' is 0, 'A' is 9 and 'M' is 21, the last of Intel's 22
    // types.
    const int entry = menu_entry_for_key(c.key);
    // Has to hold before device_type() is called, or the lookup would run past the maker's list.
    ASSERT_LT(entry, typeCounts[c.manufacturer]) << c.menuName;
    const DeviceType& d = device_type(c.manufacturer, entry);
    EXPECT_STREQ(d.menuName, c.menuName);
    EXPECT_STREQ(d.name, c.name);
    // By index: the numbers are those that "epp.dat" stores and the status panel shows.
    EXPECT_EQ(index_of(d.family), c.family) << c.menuName;
    EXPECT_EQ(index_of(d.vpp), c.vpp) << c.menuName;
    EXPECT_EQ(index_of(d.algorithm), c.algorithm) << c.menuName;
  }
}

TEST(Catalogue, MenuKeys) {
  // Nine digits come first and the letters follow, so entry 19 is the letter ten places after 'A',
  // which is 'K'. '0' stands for no entry and gives -1.
  EXPECT_EQ(menu_key_for_entry(0), '1');
  EXPECT_EQ(menu_key_for_entry(8), '9');
  EXPECT_EQ(menu_key_for_entry(9), 'A');
  EXPECT_EQ(menu_key_for_entry(19), 'K');
  EXPECT_EQ(menu_key_for_entry(21), 'M');
  EXPECT_EQ(menu_entry_for_key('0'), -1);
  EXPECT_EQ(menu_entry_for_key('K'), 19);
  EXPECT_STREQ(manufacturerNames[10], "Richo");
  EXPECT_STREQ(manufacturerNames[14], "Signetic");
}

}  // namespace
