// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The user's current device choice. Texts are what the status panel shows and "epp.dat" stores;
// the indices are what the driver and the chip operations use. Every text holds at most 19
// characters and a NUL, as the panel's fields were sized for.
#include <cstdint>
#include <cstring>
#include <optional>

#include "catalogue/device_codes.h"

inline constexpr int selectionTextSize = 20;

struct Selection {
  uint16_t manufacturer = 0;
  char manufacturerText[selectionTextSize] = " ";
  char type[selectionTextSize] = " ";
  uint16_t family = index_of(Family::f2716);
  char familyText[selectionTextSize] = " ";
  uint16_t vpp = index_of(Vpp::v21_0);
  char vppText[selectionTextSize] = " ";
  uint16_t gang = 0;
  char gangText[selectionTextSize] = "1";
  uint16_t algorithm = index_of(Algorithm::normal5ms);
  char algorithmText[selectionTextSize] = " ";
  uint16_t vcc = index_of(Vcc::v6_0);
  char vccText[selectionTextSize] = " ";
  uint16_t bufferSize = 0;
  char bufferSizeText[selectionTextSize] = "64K";
  bool typeSelected = false;
  // The type's entry in the maker's list of the catalogue; none while no type is chosen, or when
  // the type text read from "epp.dat" names no entry.
  std::optional<uint16_t> typeEntry;
};

// Copies at most 19 characters; longer texts are cut.
inline void set_selection_text(char (&field)[selectionTextSize], const char* text) {
  std::strncpy(field, text, selectionTextSize - 1);
  field[selectionTextSize - 1] = '\0';
}
