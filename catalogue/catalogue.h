// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// What the programmer knows about the chips it serves: makers, pin-out families, voltages, gang
// sizes, algorithms, buffer sizes and the 198 device types. Constant data, checked at compile time
// where it can be.
#include <cstdint>

inline constexpr int manufacturerCount = 20;
inline constexpr int familyCount = 16;
inline constexpr int vppCount = 6;
inline constexpr int vccCount = 3;
inline constexpr int gangCount = 8;
inline constexpr int algorithmCount = 6;
inline constexpr int bufferSizeCount = 2;

// Entry 0 is the generic list of types by function rather than by maker. The makers' names are
// spelled as they were printed on the menus ("Richo", "Signetic").
inline constexpr const char* manufacturerNames[manufacturerCount] = {
    "DON'T CARE", "AMD",  "Exel",     "Fujitsu", "Hitachi", "Intel",    "Mitsubishi",
    "NS",         "NEC",  "Oki",      "Richo",   "Rockwell", "Seeq",    "SGS",
    "Signetic",   "TI",   "Toshiba",  "UMC",     "VLSI",    "Xicor"};

// Pin-out families: the family picks the driver's pin routines and the chip size. Families 6
// ("27513") and 10 ("271024") belong to no catalogue type; 11 and 12 share the text "spare".
inline constexpr const char* familyNames[familyCount] = {
    "2716",   "2732",  "2764",   "27128", "27256", "27512", "27513", "27916",
    "271000", "27301", "271024", "spare", "spare", "2816A", "2817A", "2864A"};

// 27916 really is 8912 bytes, not 8192.
inline constexpr uint32_t familySizes[familyCount] = {
    0x800,   0x1000,  0x2000,  0x4000, 0x8000, 0x10000, 0x10000, 0x22d0,
    0x20000, 0x20000, 0x20000, 0x4000, 0x8000, 0x800,   0x800,   0x2000};

inline constexpr uint16_t firstEepromFamily = 13;  // 13..15: the 5-volt EEPROMs
inline constexpr bool family_is_eeprom(uint16_t family) { return family >= firstEepromFamily; }

inline constexpr const char* vppTexts[vppCount] = {"25.0V", "21.0V", "13.0V", "12.75V", "12.5V", "5.0V"};
inline constexpr const char* vccTexts[vccCount] = {"5.0V", "6.0V", "6.25V"};
inline constexpr const char* gangTexts[gangCount] = {"1 socket",  "2 sockets", "3 sockets", "4 sockets",
                                                     "5 sockets", "6 sockets", "7 sockets", "8 sockets"};

inline constexpr uint16_t algorithmQuickPulse = 5;
inline constexpr uint16_t algorithmInteractive = 4;
inline constexpr uint16_t algorithmIntelligent = 3;
inline constexpr uint16_t vpp12_75 = 3;
inline constexpr uint16_t vpp12_5 = 4;

inline constexpr const char* algorithmTexts[algorithmCount] = {
    "normal, 50ms", "normal, 10ms", "normal, 5ms", "intelligent", "interactive", "quick-pulse"};
inline constexpr const char* algorithmMenuTexts[algorithmCount] = {
    "normal -- 50 ms",     "normal -- 10 ms",       "normal -- 5 ms",
    "intelligent -- 1 ms", "interactive -- 0.5 ms", "quick-pulse -- 0.1 ms"};
inline constexpr uint16_t vccForAlgorithm[algorithmCount] = {0, 0, 0, 1, 1, 2};

inline constexpr const char* bufferSizeTexts[bufferSizeCount] = {"64K", "128K"};

struct DeviceType {
  const char* menuName;  // as listed in the type menu
  const char* name;      // as stored in the Selection (DON'T CARE drops the " -12.5V" suffix)
  uint16_t family;
  uint16_t vpp;
  uint16_t algorithm;
};

// Menu key of entry i: "1".."9", then "A" onwards.
inline constexpr char menu_key_for_entry(int i) { return i < 9 ? char('1' + i) : char('A' + (i - 9)); }
// Entry of a folded key, or -1.
inline constexpr int menu_entry_for_key(int key) {
  if (key >= '1' && key <= '9') return key - '1';
  if (key >= 'A' && key <= 'Z') return key - 'A' + 9;
  return -1;
}

namespace device_tables {
// 0 "DON'T CARE"
inline constexpr DeviceType types0[] = {
    {"2716B -12.5V", "2716B", 0, 4, 2},
    {"27(C)16 -25V", "27(C)16", 0, 0, 1},
    {"27(C)32 -25V", "27(C)32", 1, 0, 1},
    {"2732A -21V", "2732A", 1, 1, 1},
    {"2732B -12.5V", "2732B", 1, 4, 1},
    {"27(C)64 -21V", "27(C)64", 2, 1, 3},
    {"2764A -12.5V", "2764A", 2, 4, 3},
    {"27C64 -12.5V", "27C64", 2, 4, 3},
    {"27(C)128 -21V", "27(C)128", 3, 1, 3},
    {"27128A -12.5V", "27128A", 3, 4, 3},
    {"27C128 -12.5V", "27C128", 3, 4, 3},
    {"27(C)256 -21V", "27(C)256", 4, 1, 3},
    {"27256A -12.5V", "27256A", 4, 4, 3},
    {"27C256 -12.5V", "27C256", 4, 4, 3},
    {"27512 -12.5V", "27512", 5, 4, 3},
    {"27C512 -12.5V", "27C512", 5, 4, 3},
    {"27010 -12.5V", "27010", 8, 4, 3},
    {"27100 -12.5V", "27100", 9, 4, 3},
    {"2816A -5V", "2816A", 13, 5, 1},
    {"2817A -5V", "2817A", 14, 5, 1},
    {"2864A -5V", "2864A", 15, 5, 1},
};
// 1 "AMD"
inline constexpr DeviceType types1[] = {
    {"2716B", "2716B", 0, 4, 2},
    {"2716/9716", "2716/9716", 0, 0, 0},
    {"2732/9732", "2732/9732", 1, 0, 0},
    {"2732A/9732A", "2732A/9732A", 1, 1, 0},
    {"2764/9764", "2764/9764", 2, 1, 3},
    {"2764A", "2764A", 2, 2, 3},
    {"9864", "9864", 15, 5, 2},
    {"27128", "27128", 3, 1, 3},
    {"27128A", "27128A", 3, 2, 3},
    {"27256", "27256", 4, 2, 3},
    {"27512", "27512", 5, 2, 3},
    {"2817A", "2817A", 14, 5, 1},
    {"2864A/B", "2864A/B", 15, 5, 1},
    {"2764AF/APC", "2764AF/APC", 2, 1, 1},
    {"27128AF/APC", "27128AF/APC", 3, 1, 1},
    {"27256F/PC", "27256F/PC", 4, 1, 1},
    {"27C256", "27C256", 4, 2, 3},
    {"27C256F/PC", "27C256F/PC", 4, 1, 1},
    {"27512PC", "27512PC", 5, 1, 2},
    {"27C512", "27C512", 5, 2, 3},
    {"27C512F/PC", "27C512F/PC", 5, 1, 2},
};
// 2 "Exel"
inline constexpr DeviceType types2[] = {
    {"2817A", "2817A", 14, 5, 2},
    {"2864A", "2864A", 15, 5, 2},
    {"2816A", "2816A", 13, 5, 2},
};
// 3 "Fujitsu"
inline constexpr DeviceType types3[] = {
    {"2732", "2732", 1, 0, 0},
    {"27(C)32A", "27(C)32A", 1, 1, 0},
    {"27(C)64", "27(C)64", 2, 1, 3},
    {"27(C)128", "27(C)128", 3, 1, 3},
    {"27256", "27256", 4, 4, 3},
    {"27C256", "27C256", 4, 1, 3},
    {"27C512", "27C512", 5, 3, 5},
    {"271000", "271000", 9, 3, 5},
    {"271001", "271001", 8, 3, 5},
    {"27C256A/H", "27C256A/H", 4, 4, 3},
};
// 4 "Hitachi"
inline constexpr DeviceType types4[] = {
    {"462716", "462716", 0, 0, 0},
    {"462732(P)", "462732(P)", 1, 0, 0},
    {"482732AG", "482732AG", 1, 1, 0},
    {"482764", "482764", 2, 1, 3},
    {"27C64G", "27C64G", 2, 1, 3},
    {"58064", "58064", 15, 5, 1},
    {"4827128(P)", "4827128(P)", 3, 1, 3},
    {"27128A", "27128A", 3, 4, 3},
    {"27(C)256", "27(C)256", 4, 4, 3},
    {"27512", "27512", 5, 4, 3},
    {"27C301", "27C301", 9, 4, 3},
    {"27C101", "27C101", 8, 4, 3},
};
// 5 "Intel"
inline constexpr DeviceType types5[] = {
    {"2716", "2716", 0, 0, 0},
    {"2816A", "2816A", 13, 5, 1},
    {"2817A", "2817A", 14, 5, 2},
    {"2732", "2732", 1, 0, 0},
    {"2732A", "2732A", 1, 1, 0},
    {"2732B", "2732B", 1, 4, 3},
    {"P2732A", "P2732A", 1, 1, 1},
    {"(P)2764", "(P)2764", 2, 1, 3},
    {"2764A/27C64", "2764A/27C64", 2, 4, 3},
    {"P2764A", "P2764A", 2, 3, 5},
    {"87C64", "87C64", 2, 4, 3},
    {"2864A", "2864A", 15, 5, 2},
    {"27128", "27128", 3, 1, 3},
    {"27128A", "27128A", 3, 4, 3},
    {"P27128A", "P27128A", 3, 3, 5},
    {"27256", "27256", 4, 4, 3},
    {"27C256", "27C256", 4, 3, 5},
    {"87C256", "87C256", 4, 3, 5},
    {"P27256", "P27256", 4, 3, 5},
    {"27512", "27512", 5, 4, 3},
    {"P27512", "P27512", 5, 3, 5},
    {"27010", "27010", 8, 3, 5},
};
// 6 "Mitsubishi"
inline constexpr DeviceType types6[] = {
    {"2716", "2716", 0, 0, 0},
    {"2732", "2732", 1, 0, 0},
    {"2732A", "2732A", 1, 1, 0},
    {"2764", "2764", 2, 1, 3},
    {"27(C)128", "27(C)128", 3, 1, 3},
    {"27(C)256", "27(C)256", 4, 4, 3},
    {"27512", "27512", 5, 4, 3},
    {"27C100", "27C100", 9, 3, 5},
    {"27C101", "27C101", 8, 3, 5},
};
// 7 "NS"
inline constexpr DeviceType types7[] = {
    {"2716", "2716", 0, 0, 0},
    {"27C16", "27C16", 0, 0, 0},
    {"27C16H", "27C16H", 0, 0, 1},
    {"27(C)32", "27(C)32", 1, 0, 0},
    {"27C32B", "27C32B", 1, 2, 4},
    {"27C32H", "27C32H", 1, 0, 1},
    {"27C64", "27C64", 2, 2, 4},
    {"27C128", "27C128", 3, 2, 4},
    {"27CP128", "27CP128", 11, 2, 4},
    {"27C256", "27C256", 4, 2, 4},
    {"27C256B", "27C256B", 4, 4, 4},
    {"27C512", "27C512", 5, 2, 4},
    {"27C512A", "27C512A", 5, 4, 4},
    {"27C1023", "27C1023", 8, 4, 4},
    {"9816A", "9816A", 13, 5, 2},
    {"9817A", "9817A", 14, 5, 2},
    {"98C64", "98C64", 15, 5, 2},
    {"27C16B", "27C16B", 0, 2, 2},
    {"27CP64", "27CP64", 7, 2, 4},
    {"27CP256", "27CP256", 4, 2, 4},
};
// 8 "NEC"
inline constexpr DeviceType types8[] = {
    {"2732", "2732", 1, 0, 0},
    {"2732A", "2732A", 1, 1, 0},
    {"27(C)64C/D", "27(C)64C/D", 2, 1, 3},
    {"27128C/D", "27128C/D", 3, 1, 3},
    {"27(C)256C/D", "27(C)256C/D", 12, 1, 3},
    {"27256AD/AC", "27256AD/AC", 12, 4, 3},
    {"27512AD/AC", "27512AD/AC", 5, 3, 5},
    {"271000", "271000", 9, 3, 5},
    {"271001", "271001", 8, 3, 5},
    {"27C256A", "27C256A", 1, 4, 3},
};
// 9 "Oki"
inline constexpr DeviceType types9[] = {
    {"2716", "2716", 0, 0, 0},
    {"2816A", "2816A", 13, 5, 5},
    {"2732", "2732", 1, 0, 0},
    {"2732A", "2732A", 1, 1, 0},
    {"27(C)64", "27(C)64", 2, 1, 3},
    {"2764A", "2764A", 2, 3, 5},
    {"27(C)128", "27(C)128", 3, 1, 3},
    {"27128A", "27128A", 3, 3, 5},
    {"27(C)256(A)", "27(C)256(A)", 4, 3, 5},
    {"27512", "27512", 5, 3, 5},
    {"271000", "271000", 8, 3, 5},
};
// 10 "Richo"
inline constexpr DeviceType types10[] = {
    {"27C64", "27C64", 2, 1, 3},
    {"27C32", "27C32", 1, 1, 1},
    {"27C256", "27C256", 5, 4, 3},
};
// 11 "Rockwell"
inline constexpr DeviceType types11[] = {
    {"2816A", "2816A", 13, 5, 1},
};
// 12 "Seeq"
inline constexpr DeviceType types12[] = {
    {"2816AH", "2816AH", 13, 5, 2},
    {"5516AH", "5516AH", 13, 5, 2},
    {"2817A(H)", "2817A(H)", 14, 5, 2},
    {"5517A(H)", "5517A(H)", 14, 5, 2},
    {"2764", "2764", 2, 1, 3},
    {"27128", "27128", 3, 1, 0},
    {"27C256", "27C256", 4, 4, 3},
};
// 13 "SGS"
inline constexpr DeviceType types13[] = {
    {"2716", "2716", 0, 0, 0},
    {"2732A", "2732A", 1, 1, 0},
    {"2764", "2764", 2, 1, 0},
    {"2764A", "2764A", 2, 4, 3},
    {"27128A", "27128A", 3, 4, 3},
    {"27256A", "27256A", 4, 4, 3},
    {"27512", "27512", 5, 3, 5},
};
// 14 "Signetic"
inline constexpr DeviceType types14[] = {
    {"27C64", "27C64", 2, 1, 0},
    {"27C64A", "27C64A", 2, 3, 5},
    {"27C64AF", "27C64AF", 2, 4, 3},
    {"27C256", "27C256", 4, 3, 5},
    {"27C256F", "27C256F", 4, 4, 3},
};
// 15 "TI"
inline constexpr DeviceType types15[] = {
    {"2732", "2732", 1, 0, 2},
    {"27(P)32A", "27(P)32A", 1, 1, 1},
    {"27(P)64", "27(P)64", 2, 1, 3},
    {"27C64", "27C64", 2, 4, 3},
    {"27128", "27128", 3, 1, 3},
    {"27(P)C128", "27(P)C128", 3, 4, 3},
    {"27(P)C256", "27(P)C256", 4, 4, 3},
    {"27C512", "27C512", 5, 4, 3},
};
// 16 "Toshiba"
inline constexpr DeviceType types16[] = {
    {"2732A", "2732A", 1, 1, 0},
    {"2732D", "2732D", 1, 0, 0},
    {"2764D", "2764D", 2, 1, 3},
    {"27128D", "27128D", 3, 1, 3},
    {"27256D", "27256D", 4, 1, 3},
    {"TC57256D", "TC57256D", 4, 1, 3},
    {"2464AP", "2464AP", 2, 3, 5},
    {"24128AP", "24128AP", 3, 3, 5},
    {"24256AP", "24256AP", 4, 3, 5},
    {"24512P", "24512P", 5, 3, 5},
    {"2764AD/ADI", "2764AD/ADI", 2, 3, 5},
    {"27128AD/ADI", "27128AD/ADI", 3, 3, 5},
    {"27256AD/ADI", "27256AD/ADI", 4, 3, 5},
    {"27512D/DI", "27512D/DI", 5, 3, 5},
    {"TC54256P", "TC54256P", 4, 1, 3},
    {"TC54256AP", "TC54256AP", 4, 3, 5},
    {"TC57256AD", "TC57256AD", 4, 3, 5},
    {"TC571000D", "TC571000D", 8, 3, 5},
    {"TC571001D", "TC571001D", 9, 3, 5},
};
// 17 "UMC"
inline constexpr DeviceType types17[] = {
    {"2732", "2732", 1, 0, 0},
    {"2764", "2764", 2, 1, 3},
};
// 18 "VLSI"
inline constexpr DeviceType types18[] = {
    {"27C64", "27C64", 2, 1, 0},
    {"27C256", "27C256", 4, 4, 3},
    {"28H64", "28H64", 15, 5, 2},
    {"27C128", "27C128", 3, 4, 3},
    {"27C512", "27C512", 5, 4, 3},
};
// 19 "Xicor"
inline constexpr DeviceType types19[] = {
    {"2816A", "2816A", 13, 5, 1},
    {"2864A", "2864A", 15, 5, 2},
};
}  // namespace device_tables

struct TypeList {
  const DeviceType* types;
  uint16_t count;
};

inline constexpr TypeList typeLists[manufacturerCount] = {
#define EPROG_TYPES(n) {device_tables::types##n, uint16_t(sizeof device_tables::types##n / sizeof(DeviceType))}
    EPROG_TYPES(0),  EPROG_TYPES(1),  EPROG_TYPES(2),  EPROG_TYPES(3),  EPROG_TYPES(4),
    EPROG_TYPES(5),  EPROG_TYPES(6),  EPROG_TYPES(7),  EPROG_TYPES(8),  EPROG_TYPES(9),
    EPROG_TYPES(10), EPROG_TYPES(11), EPROG_TYPES(12), EPROG_TYPES(13), EPROG_TYPES(14),
    EPROG_TYPES(15), EPROG_TYPES(16), EPROG_TYPES(17), EPROG_TYPES(18), EPROG_TYPES(19),
#undef EPROG_TYPES
};

inline constexpr uint16_t typeCounts[manufacturerCount] = {21, 21, 3,  10, 12, 22, 9, 20, 10, 11,
                                                           3,  1,  7,  7,  5,  8,  19, 2, 5,  2};

inline constexpr const DeviceType& device_type(int manufacturer, int type) {
  return typeLists[manufacturer].types[type];
}

namespace catalogue_checks {
constexpr bool counts_agree() {
  int total = 0;
  for (int m = 0; m < manufacturerCount; ++m) {
    if (typeLists[m].count != typeCounts[m]) return false;
    total += typeLists[m].count;
  }
  return total == 198;
}
constexpr bool indexes_in_range() {
  for (int m = 0; m < manufacturerCount; ++m)
    for (int t = 0; t < typeLists[m].count; ++t) {
      const DeviceType& d = typeLists[m].types[t];
      if (d.family >= familyCount || d.vpp >= vppCount || d.algorithm >= algorithmCount) return false;
    }
  return true;
}
static_assert(counts_agree(), "type lists and typeCounts disagree, or the total is not 198");
static_assert(indexes_in_range(), "a device type indexes past a catalogue table");
}  // namespace catalogue_checks
