// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// What the programmer knows about the chips it serves: makers, pin-out families, voltages, gang
// sizes, algorithms, buffer sizes and the 198 device types. Constant data, checked at compile time
// where it can be.
#include <cstdint>

#include "catalogue/device_codes.h"

// Holds the constant tables that describe the chips, tied together by small indexes. A maker
// number picks a TypeList and a type number picks a DeviceType in it; the entry's family, vpp and
// algorithm then lead to the name, size, voltage and text tables, and vccForAlgorithm gives the
// supply voltage from the algorithm. The position in a table therefore carries meaning, and
// entries must not be moved in one table alone. The checks at the end run while compiling and stop
// the build when list lengths disagree or a device entry's index runs past its table.
inline constexpr int manufacturerCount = 20;
// Sizes familyNames and familySizes and bounds the family test in indexes_in_range(). Raising it
// without adding entries still compiles: the new slots hold a null name and a size of 0.
inline constexpr int familyCount = 16;
// The valid vpp indexes are 0 to 5, and indexes_in_range() refuses a device entry beyond them.
inline constexpr int vppCount = 6;
// Sizes vccTexts. Device entries carry no supply voltage of their own, so indexes_in_range() has
// none to test; the values in vccForAlgorithm must be kept within this count by hand.
inline constexpr int vccCount = 3;
// The indexes run from 0 to 7 while the sockets are counted from 1.
inline constexpr int gangCount = 8;
// Three tables have this length: algorithmTexts, algorithmMenuTexts and vccForAlgorithm. A new
// algorithm needs an entry in each, at the same position; a forgotten text would be a null pointer
// and a forgotten voltage the enumerator with value 0.
inline constexpr int algorithmCount = 6;
// The two positions match the sizeIndex that allocate_memory_buffer() takes.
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

// 2816A, 2817A and 2864A: the 5-volt EEPROMs.
inline constexpr bool family_is_eeprom(uint16_t family) { return family >= index_of(Family::f2816A); }
// Goes through the index to the overload above, which compares by order. That works only while the
// EEPROM families are the last ones: a family added after them would count as an EEPROM too, and
// one of that kind placed before f2816A would not.
inline constexpr bool family_is_eeprom(Family family) { return family_is_eeprom(index_of(family)); }

// Indexed by the vpp of a DeviceType. The texts run from the highest voltage to the lowest, and
// position 5, "5.0V", is the one for parts programmed without a raised voltage. A new voltage must
// take the same place here as in the enumeration.
inline constexpr const char* vppTexts[vppCount] = {"25.0V", "21.0V", "13.0V", "12.75V", "12.5V", "5.0V"};
// Indexed by a Vcc value, which comes from vccForAlgorithm rather than from the device entry.
inline constexpr const char* vccTexts[vccCount] = {"5.0V", "6.0V", "6.25V"};
// Position i reads i + 1 sockets, so index 0 is "1 socket" and index 7 is "8 sockets". Code that
// needs the number of sockets has to add 1 to the index.
inline constexpr const char* gangTexts[gangCount] = {"1 socket",  "2 sockets", "3 sockets", "4 sockets",
                                                     "5 sockets", "6 sockets", "7 sockets", "8 sockets"};

// The short wording. The first three entries differ only in pulse length, and their order must be
// that of the algorithm indexes, since nothing at compile time compares a text with its
// enumerator.
inline constexpr const char* algorithmTexts[algorithmCount] = {
    "normal, 50ms", "normal, 10ms", "normal, 5ms", "intelligent", "interactive", "quick-pulse"};
// The longer wording of the same six algorithms, which also gives a time for the last three. Entry
// i must describe the same algorithm as entry i of algorithmTexts, so a change of order has to be
// made in both tables and in vccForAlgorithm.
inline constexpr const char* algorithmMenuTexts[algorithmCount] = {
    "normal -- 50 ms",     "normal -- 10 ms",       "normal -- 5 ms",
    "intelligent -- 1 ms", "interactive -- 0.5 ms", "quick-pulse -- 0.1 ms"};
// The supply voltage follows from the algorithm alone: the three normal ones use 5.0 V,
// intelligent and interactive 6.0 V, quick-pulse 6.25 V. A DeviceType with A::quickPulse therefore
// implies 6.25 V, and giving a device another algorithm can change its supply voltage as well.
inline constexpr Vcc vccForAlgorithm[algorithmCount] = {Vcc::v5_0, Vcc::v5_0, Vcc::v5_0,
                                                      Vcc::v6_0, Vcc::v6_0, Vcc::v6_25};

// Index 0 is the 10000h byte buffer and index 1 the 20000h byte one, as allocate_memory_buffer()
// reads its sizeIndex. Swapping the texts would show the wrong size without any error.
inline constexpr const char* bufferSizeTexts[bufferSizeCount] = {"64K", "128K"};

// One selectable chip. Its entries are plain aggregates written in field order, so a new field in
// the middle would shift the meaning of the values in every table below; one at the end would be
// zero wherever a table does not give it.
struct DeviceType {
  const char* menuName;  // as listed in the type menu
  // Differs from menuName only in the generic list: "2764A -12.5V" in the menu becomes "2764A"
  // here. In the makers' lists both texts are the same, and a new entry there should repeat its
  // name.
  const char* name;      // as stored in the Selection (DON'T CARE drops the " -12.5V" suffix)
  // Leads to the chip size through familySizes as well as to the pin-out, so it cannot be chosen
  // by the pins alone: f27128 and spare11 both give 4000h bytes but are different families.
  Family family;
  // Belongs to the entry and not to the family: within f2764 there are types with 21.0 V, 13.0 V,
  // 12.75 V and 12.5 V.
  Vpp vpp;
  // Settles the pulse scheme and, through vccForAlgorithm, the supply voltage during programming.
  Algorithm algorithm;
};

// Menu key of entry i: "1".."9", then "A" onwards.
inline constexpr char menu_key_for_entry(int i) { return i < 9 ? char('1' + i) : char('A' + (i - 9)); }
// Entry of a folded key, or -1.
inline constexpr int menu_entry_for_key(int key) {
  // The digits start at 1, so '1' gives entry 0 and '9' entry 8. '0' stands for no entry and falls
  // through to -1.
  if (key >= '1' && key <= '9') return key - '1';
  // The letters carry on where the digits stop: 'A' gives entry 9 and 'Z' entry 34, so a list can
  // have at most 35 entries with a key. The longest one here has 22 and ends at 'M'. Lower-case
  // letters are not matched, which is why the key must be folded first.
  if (key >= 'A' && key <= 'Z') return key - 'A' + 9;
  // Only a key that can never name an entry ends here. The length of the list is not known to this
  // function: '9' gives 8 even for a list of three, so the caller must compare the result with the
  // list's count before using it as an index.
  return -1;
}

namespace device_tables {
using F = Family;
using V = Vpp;
using A = Algorithm;

// 0 "DON'T CARE"
inline constexpr DeviceType types0[] = {
    {"2716B -12.5V", "2716B", F::f2716, V::v12_5, A::normal5ms},
    {"27(C)16 -25V", "27(C)16", F::f2716, V::v25_0, A::normal10ms},
    {"27(C)32 -25V", "27(C)32", F::f2732, V::v25_0, A::normal10ms},
    {"2732A -21V", "2732A", F::f2732, V::v21_0, A::normal10ms},
    {"2732B -12.5V", "2732B", F::f2732, V::v12_5, A::normal10ms},
    {"27(C)64 -21V", "27(C)64", F::f2764, V::v21_0, A::intelligent},
    {"2764A -12.5V", "2764A", F::f2764, V::v12_5, A::intelligent},
    {"27C64 -12.5V", "27C64", F::f2764, V::v12_5, A::intelligent},
    {"27(C)128 -21V", "27(C)128", F::f27128, V::v21_0, A::intelligent},
    {"27128A -12.5V", "27128A", F::f27128, V::v12_5, A::intelligent},
    {"27C128 -12.5V", "27C128", F::f27128, V::v12_5, A::intelligent},
    {"27(C)256 -21V", "27(C)256", F::f27256, V::v21_0, A::intelligent},
    {"27256A -12.5V", "27256A", F::f27256, V::v12_5, A::intelligent},
    {"27C256 -12.5V", "27C256", F::f27256, V::v12_5, A::intelligent},
    {"27512 -12.5V", "27512", F::f27512, V::v12_5, A::intelligent},
    {"27C512 -12.5V", "27C512", F::f27512, V::v12_5, A::intelligent},
    {"27010 -12.5V", "27010", F::f271000, V::v12_5, A::intelligent},
    {"27100 -12.5V", "27100", F::f27301, V::v12_5, A::intelligent},
    {"2816A -5V", "2816A", F::f2816A, V::v5_0, A::normal10ms},
    {"2817A -5V", "2817A", F::f2817A, V::v5_0, A::normal10ms},
    {"2864A -5V", "2864A", F::f2864A, V::v5_0, A::normal10ms},
};
// 1 "AMD"
inline constexpr DeviceType types1[] = {
    {"2716B", "2716B", F::f2716, V::v12_5, A::normal5ms},
    {"2716/9716", "2716/9716", F::f2716, V::v25_0, A::normal50ms},
    {"2732/9732", "2732/9732", F::f2732, V::v25_0, A::normal50ms},
    {"2732A/9732A", "2732A/9732A", F::f2732, V::v21_0, A::normal50ms},
    {"2764/9764", "2764/9764", F::f2764, V::v21_0, A::intelligent},
    {"2764A", "2764A", F::f2764, V::v13_0, A::intelligent},
    {"9864", "9864", F::f2864A, V::v5_0, A::normal5ms},
    {"27128", "27128", F::f27128, V::v21_0, A::intelligent},
    {"27128A", "27128A", F::f27128, V::v13_0, A::intelligent},
    {"27256", "27256", F::f27256, V::v13_0, A::intelligent},
    {"27512", "27512", F::f27512, V::v13_0, A::intelligent},
    {"2817A", "2817A", F::f2817A, V::v5_0, A::normal10ms},
    {"2864A/B", "2864A/B", F::f2864A, V::v5_0, A::normal10ms},
    {"2764AF/APC", "2764AF/APC", F::f2764, V::v21_0, A::normal10ms},
    {"27128AF/APC", "27128AF/APC", F::f27128, V::v21_0, A::normal10ms},
    {"27256F/PC", "27256F/PC", F::f27256, V::v21_0, A::normal10ms},
    {"27C256", "27C256", F::f27256, V::v13_0, A::intelligent},
    {"27C256F/PC", "27C256F/PC", F::f27256, V::v21_0, A::normal10ms},
    {"27512PC", "27512PC", F::f27512, V::v21_0, A::normal5ms},
    {"27C512", "27C512", F::f27512, V::v13_0, A::intelligent},
    {"27C512F/PC", "27C512F/PC", F::f27512, V::v21_0, A::normal5ms},
};
// 2 "Exel"
inline constexpr DeviceType types2[] = {
    {"2817A", "2817A", F::f2817A, V::v5_0, A::normal5ms},
    {"2864A", "2864A", F::f2864A, V::v5_0, A::normal5ms},
    {"2816A", "2816A", F::f2816A, V::v5_0, A::normal5ms},
};
// 3 "Fujitsu"
inline constexpr DeviceType types3[] = {
    {"2732", "2732", F::f2732, V::v25_0, A::normal50ms},
    {"27(C)32A", "27(C)32A", F::f2732, V::v21_0, A::normal50ms},
    {"27(C)64", "27(C)64", F::f2764, V::v21_0, A::intelligent},
    {"27(C)128", "27(C)128", F::f27128, V::v21_0, A::intelligent},
    {"27256", "27256", F::f27256, V::v12_5, A::intelligent},
    {"27C256", "27C256", F::f27256, V::v21_0, A::intelligent},
    {"27C512", "27C512", F::f27512, V::v12_75, A::quickPulse},
    {"271000", "271000", F::f27301, V::v12_75, A::quickPulse},
    {"271001", "271001", F::f271000, V::v12_75, A::quickPulse},
    {"27C256A/H", "27C256A/H", F::f27256, V::v12_5, A::intelligent},
};
// 4 "Hitachi"
inline constexpr DeviceType types4[] = {
    {"462716", "462716", F::f2716, V::v25_0, A::normal50ms},
    {"462732(P)", "462732(P)", F::f2732, V::v25_0, A::normal50ms},
    {"482732AG", "482732AG", F::f2732, V::v21_0, A::normal50ms},
    {"482764", "482764", F::f2764, V::v21_0, A::intelligent},
    {"27C64G", "27C64G", F::f2764, V::v21_0, A::intelligent},
    {"58064", "58064", F::f2864A, V::v5_0, A::normal10ms},
    {"4827128(P)", "4827128(P)", F::f27128, V::v21_0, A::intelligent},
    {"27128A", "27128A", F::f27128, V::v12_5, A::intelligent},
    {"27(C)256", "27(C)256", F::f27256, V::v12_5, A::intelligent},
    {"27512", "27512", F::f27512, V::v12_5, A::intelligent},
    {"27C301", "27C301", F::f27301, V::v12_5, A::intelligent},
    {"27C101", "27C101", F::f271000, V::v12_5, A::intelligent},
};
// 5 "Intel"
inline constexpr DeviceType types5[] = {
    {"2716", "2716", F::f2716, V::v25_0, A::normal50ms},
    {"2816A", "2816A", F::f2816A, V::v5_0, A::normal10ms},
    {"2817A", "2817A", F::f2817A, V::v5_0, A::normal5ms},
    {"2732", "2732", F::f2732, V::v25_0, A::normal50ms},
    {"2732A", "2732A", F::f2732, V::v21_0, A::normal50ms},
    {"2732B", "2732B", F::f2732, V::v12_5, A::intelligent},
    {"P2732A", "P2732A", F::f2732, V::v21_0, A::normal10ms},
    {"(P)2764", "(P)2764", F::f2764, V::v21_0, A::intelligent},
    {"2764A/27C64", "2764A/27C64", F::f2764, V::v12_5, A::intelligent},
    {"P2764A", "P2764A", F::f2764, V::v12_75, A::quickPulse},
    {"87C64", "87C64", F::f2764, V::v12_5, A::intelligent},
    {"2864A", "2864A", F::f2864A, V::v5_0, A::normal5ms},
    {"27128", "27128", F::f27128, V::v21_0, A::intelligent},
    {"27128A", "27128A", F::f27128, V::v12_5, A::intelligent},
    {"P27128A", "P27128A", F::f27128, V::v12_75, A::quickPulse},
    {"27256", "27256", F::f27256, V::v12_5, A::intelligent},
    {"27C256", "27C256", F::f27256, V::v12_75, A::quickPulse},
    {"87C256", "87C256", F::f27256, V::v12_75, A::quickPulse},
    {"P27256", "P27256", F::f27256, V::v12_75, A::quickPulse},
    {"27512", "27512", F::f27512, V::v12_5, A::intelligent},
    {"P27512", "P27512", F::f27512, V::v12_75, A::quickPulse},
    {"27010", "27010", F::f271000, V::v12_75, A::quickPulse},
};
// 6 "Mitsubishi"
inline constexpr DeviceType types6[] = {
    {"2716", "2716", F::f2716, V::v25_0, A::normal50ms},
    {"2732", "2732", F::f2732, V::v25_0, A::normal50ms},
    {"2732A", "2732A", F::f2732, V::v21_0, A::normal50ms},
    {"2764", "2764", F::f2764, V::v21_0, A::intelligent},
    {"27(C)128", "27(C)128", F::f27128, V::v21_0, A::intelligent},
    {"27(C)256", "27(C)256", F::f27256, V::v12_5, A::intelligent},
    {"27512", "27512", F::f27512, V::v12_5, A::intelligent},
    {"27C100", "27C100", F::f27301, V::v12_75, A::quickPulse},
    {"27C101", "27C101", F::f271000, V::v12_75, A::quickPulse},
};
// 7 "NS"
inline constexpr DeviceType types7[] = {
    {"2716", "2716", F::f2716, V::v25_0, A::normal50ms},
    {"27C16", "27C16", F::f2716, V::v25_0, A::normal50ms},
    {"27C16H", "27C16H", F::f2716, V::v25_0, A::normal10ms},
    {"27(C)32", "27(C)32", F::f2732, V::v25_0, A::normal50ms},
    {"27C32B", "27C32B", F::f2732, V::v13_0, A::interactive},
    {"27C32H", "27C32H", F::f2732, V::v25_0, A::normal10ms},
    {"27C64", "27C64", F::f2764, V::v13_0, A::interactive},
    {"27C128", "27C128", F::f27128, V::v13_0, A::interactive},
    {"27CP128", "27CP128", F::spare11, V::v13_0, A::interactive},
    {"27C256", "27C256", F::f27256, V::v13_0, A::interactive},
    {"27C256B", "27C256B", F::f27256, V::v12_5, A::interactive},
    {"27C512", "27C512", F::f27512, V::v13_0, A::interactive},
    {"27C512A", "27C512A", F::f27512, V::v12_5, A::interactive},
    {"27C1023", "27C1023", F::f271000, V::v12_5, A::interactive},
    {"9816A", "9816A", F::f2816A, V::v5_0, A::normal5ms},
    {"9817A", "9817A", F::f2817A, V::v5_0, A::normal5ms},
    {"98C64", "98C64", F::f2864A, V::v5_0, A::normal5ms},
    {"27C16B", "27C16B", F::f2716, V::v13_0, A::normal5ms},
    {"27CP64", "27CP64", F::f27916, V::v13_0, A::interactive},
    {"27CP256", "27CP256", F::f27256, V::v13_0, A::interactive},
};
// 8 "NEC"
inline constexpr DeviceType types8[] = {
    {"2732", "2732", F::f2732, V::v25_0, A::normal50ms},
    {"2732A", "2732A", F::f2732, V::v21_0, A::normal50ms},
    {"27(C)64C/D", "27(C)64C/D", F::f2764, V::v21_0, A::intelligent},
    {"27128C/D", "27128C/D", F::f27128, V::v21_0, A::intelligent},
    {"27(C)256C/D", "27(C)256C/D", F::spare12, V::v21_0, A::intelligent},
    {"27256AD/AC", "27256AD/AC", F::spare12, V::v12_5, A::intelligent},
    {"27512AD/AC", "27512AD/AC", F::f27512, V::v12_75, A::quickPulse},
    {"271000", "271000", F::f27301, V::v12_75, A::quickPulse},
    {"271001", "271001", F::f271000, V::v12_75, A::quickPulse},
    {"27C256A", "27C256A", F::f2732, V::v12_5, A::intelligent},
};
// 9 "Oki"
inline constexpr DeviceType types9[] = {
    {"2716", "2716", F::f2716, V::v25_0, A::normal50ms},
    {"2816A", "2816A", F::f2816A, V::v5_0, A::quickPulse},
    {"2732", "2732", F::f2732, V::v25_0, A::normal50ms},
    {"2732A", "2732A", F::f2732, V::v21_0, A::normal50ms},
    {"27(C)64", "27(C)64", F::f2764, V::v21_0, A::intelligent},
    {"2764A", "2764A", F::f2764, V::v12_75, A::quickPulse},
    {"27(C)128", "27(C)128", F::f27128, V::v21_0, A::intelligent},
    {"27128A", "27128A", F::f27128, V::v12_75, A::quickPulse},
    {"27(C)256(A)", "27(C)256(A)", F::f27256, V::v12_75, A::quickPulse},
    {"27512", "27512", F::f27512, V::v12_75, A::quickPulse},
    {"271000", "271000", F::f271000, V::v12_75, A::quickPulse},
};
// 10 "Richo"
inline constexpr DeviceType types10[] = {
    {"27C64", "27C64", F::f2764, V::v21_0, A::intelligent},
    {"27C32", "27C32", F::f2732, V::v21_0, A::normal10ms},
    {"27C256", "27C256", F::f27512, V::v12_5, A::intelligent},
};
// 11 "Rockwell"
inline constexpr DeviceType types11[] = {
    {"2816A", "2816A", F::f2816A, V::v5_0, A::normal10ms},
};
// 12 "Seeq"
inline constexpr DeviceType types12[] = {
    {"2816AH", "2816AH", F::f2816A, V::v5_0, A::normal5ms},
    {"5516AH", "5516AH", F::f2816A, V::v5_0, A::normal5ms},
    {"2817A(H)", "2817A(H)", F::f2817A, V::v5_0, A::normal5ms},
    {"5517A(H)", "5517A(H)", F::f2817A, V::v5_0, A::normal5ms},
    {"2764", "2764", F::f2764, V::v21_0, A::intelligent},
    {"27128", "27128", F::f27128, V::v21_0, A::normal50ms},
    {"27C256", "27C256", F::f27256, V::v12_5, A::intelligent},
};
// 13 "SGS"
inline constexpr DeviceType types13[] = {
    {"2716", "2716", F::f2716, V::v25_0, A::normal50ms},
    {"2732A", "2732A", F::f2732, V::v21_0, A::normal50ms},
    {"2764", "2764", F::f2764, V::v21_0, A::normal50ms},
    {"2764A", "2764A", F::f2764, V::v12_5, A::intelligent},
    {"27128A", "27128A", F::f27128, V::v12_5, A::intelligent},
    {"27256A", "27256A", F::f27256, V::v12_5, A::intelligent},
    {"27512", "27512", F::f27512, V::v12_75, A::quickPulse},
};
// 14 "Signetic"
inline constexpr DeviceType types14[] = {
    {"27C64", "27C64", F::f2764, V::v21_0, A::normal50ms},
    {"27C64A", "27C64A", F::f2764, V::v12_75, A::quickPulse},
    {"27C64AF", "27C64AF", F::f2764, V::v12_5, A::intelligent},
    {"27C256", "27C256", F::f27256, V::v12_75, A::quickPulse},
    {"27C256F", "27C256F", F::f27256, V::v12_5, A::intelligent},
};
// 15 "TI"
inline constexpr DeviceType types15[] = {
    {"2732", "2732", F::f2732, V::v25_0, A::normal5ms},
    {"27(P)32A", "27(P)32A", F::f2732, V::v21_0, A::normal10ms},
    {"27(P)64", "27(P)64", F::f2764, V::v21_0, A::intelligent},
    {"27C64", "27C64", F::f2764, V::v12_5, A::intelligent},
    {"27128", "27128", F::f27128, V::v21_0, A::intelligent},
    {"27(P)C128", "27(P)C128", F::f27128, V::v12_5, A::intelligent},
    {"27(P)C256", "27(P)C256", F::f27256, V::v12_5, A::intelligent},
    {"27C512", "27C512", F::f27512, V::v12_5, A::intelligent},
};
// 16 "Toshiba"
inline constexpr DeviceType types16[] = {
    {"2732A", "2732A", F::f2732, V::v21_0, A::normal50ms},
    {"2732D", "2732D", F::f2732, V::v25_0, A::normal50ms},
    {"2764D", "2764D", F::f2764, V::v21_0, A::intelligent},
    {"27128D", "27128D", F::f27128, V::v21_0, A::intelligent},
    {"27256D", "27256D", F::f27256, V::v21_0, A::intelligent},
    {"TC57256D", "TC57256D", F::f27256, V::v21_0, A::intelligent},
    {"2464AP", "2464AP", F::f2764, V::v12_75, A::quickPulse},
    {"24128AP", "24128AP", F::f27128, V::v12_75, A::quickPulse},
    {"24256AP", "24256AP", F::f27256, V::v12_75, A::quickPulse},
    {"24512P", "24512P", F::f27512, V::v12_75, A::quickPulse},
    {"2764AD/ADI", "2764AD/ADI", F::f2764, V::v12_75, A::quickPulse},
    {"27128AD/ADI", "27128AD/ADI", F::f27128, V::v12_75, A::quickPulse},
    {"27256AD/ADI", "27256AD/ADI", F::f27256, V::v12_75, A::quickPulse},
    {"27512D/DI", "27512D/DI", F::f27512, V::v12_75, A::quickPulse},
    {"TC54256P", "TC54256P", F::f27256, V::v21_0, A::intelligent},
    {"TC54256AP", "TC54256AP", F::f27256, V::v12_75, A::quickPulse},
    {"TC57256AD", "TC57256AD", F::f27256, V::v12_75, A::quickPulse},
    {"TC571000D", "TC571000D", F::f271000, V::v12_75, A::quickPulse},
    {"TC571001D", "TC571001D", F::f27301, V::v12_75, A::quickPulse},
};
// 17 "UMC"
inline constexpr DeviceType types17[] = {
    {"2732", "2732", F::f2732, V::v25_0, A::normal50ms},
    {"2764", "2764", F::f2764, V::v21_0, A::intelligent},
};
// 18 "VLSI"
inline constexpr DeviceType types18[] = {
    {"27C64", "27C64", F::f2764, V::v21_0, A::normal50ms},
    {"27C256", "27C256", F::f27256, V::v12_5, A::intelligent},
    {"28H64", "28H64", F::f2864A, V::v5_0, A::normal5ms},
    {"27C128", "27C128", F::f27128, V::v12_5, A::intelligent},
    {"27C512", "27C512", F::f27512, V::v12_5, A::intelligent},
};
// 19 "Xicor"
inline constexpr DeviceType types19[] = {
    {"2816A", "2816A", F::f2816A, V::v5_0, A::normal10ms},
    {"2864A", "2864A", F::f2864A, V::v5_0, A::normal5ms},
};
}  // namespace device_tables

// Joins a maker's table with its length, because the tables are arrays of different sizes and a
// bare pointer no longer knows how long its array is.
struct TypeList {
  // Points at a constant array in device_tables that lasts for the whole program, so nobody has to
  // free it.
  const DeviceType* types;
  // The valid type numbers are 0 to count - 1.
  uint16_t count;
};

// Position n belongs to maker n of manufacturerNames. The macro pastes n onto "types" and works
// out the length with sizeof, so adding a line to a table changes its count by itself; the
// matching number in typeCounts still has to be changed by hand. The macro is undefined right
// after its last use, which keeps it out of the files that include this header.
inline constexpr TypeList typeLists[manufacturerCount] = {
#define EPROG_TYPES(n) {device_tables::types##n, uint16_t(sizeof device_tables::types##n / sizeof(DeviceType))}
    EPROG_TYPES(0),  EPROG_TYPES(1),  EPROG_TYPES(2),  EPROG_TYPES(3),  EPROG_TYPES(4),
    EPROG_TYPES(5),  EPROG_TYPES(6),  EPROG_TYPES(7),  EPROG_TYPES(8),  EPROG_TYPES(9),
    EPROG_TYPES(10), EPROG_TYPES(11), EPROG_TYPES(12), EPROG_TYPES(13), EPROG_TYPES(14),
    EPROG_TYPES(15), EPROG_TYPES(16), EPROG_TYPES(17), EPROG_TYPES(18), EPROG_TYPES(19),
#undef EPROG_TYPES
};

// The expected lengths, written out a second time on purpose of comparison: counts_agree() holds
// them against the lengths measured in typeLists. An entry lost or doubled by accident then stops
// the build instead of shifting the menu keys behind it. For example, the Exel list has three
// entries, so position 2 holds 3.
inline constexpr uint16_t typeCounts[manufacturerCount] = {21, 21, 3,  10, 12, 22, 9, 20, 10, 11,
                                                           3,  1,  7,  7,  5,  8,  19, 2, 5,  2};

// The entry for a maker and a type number, both counted from 0: device_type(5, 0) is Intel's 2716.
inline constexpr const DeviceType& device_type(int manufacturer, int type) {
  // Neither index is tested here, so manufacturer must be below manufacturerCount and type below
  // that maker's count. The reference leads to constant data with static lifetime and may be kept.
  return typeLists[manufacturer].types[type];
}

namespace catalogue_checks {
// Compares each measured length with the written one and then the sum with the catalogue's total.
// The second test catches a change made consistently in both places that still alters the number
// of device types.
constexpr bool counts_agree() {
  int total = 0;
  for (int m = 0; m < manufacturerCount; ++m) {
    // Stops at the first maker that disagrees; the message of the assertion does not tell which
    // one it was.
    if (typeLists[m].count != typeCounts[m]) return false;
    total += typeLists[m].count;
  }
  // The total has to be updated whenever a device type is added or removed, together with that
  // maker's entry in typeCounts.
  return total == 198;
}
// Walks through every entry of every list, so that code which uses a family, vpp or algorithm from
// the catalogue as a table index needs no range test of its own.
constexpr bool indexes_in_range() {
  for (int m = 0; m < manufacturerCount; ++m)
    for (int t = 0; t < typeLists[m].count; ++t) {
      const DeviceType& d = typeLists[m].types[t];
      // An index equal to the count is already one past the end, hence >=: family index 15 passes
      // and 16 fails. This proves only that the index fits its table, not that the table's text or
      // size is the right one for the chip.
      if (index_of(d.family) >= familyCount || index_of(d.vpp) >= vppCount || index_of(d.algorithm) >= algorithmCount)
        return false;
    }
  return true;
}
// Evaluated in each source file that includes this header, at compile time only; no code for it
// runs in the program.
static_assert(counts_agree(), "type lists and typeCounts disagree, or the total is not 198");
// Guards the other direction as well: lowering a count such as vppCount fails here if a device
// entry still uses an index that the shorter table would not have.
static_assert(indexes_in_range(), "a device type indexes past a catalogue table");
}  // namespace catalogue_checks
