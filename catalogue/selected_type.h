// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The catalogue entry behind a Selection.
#include "catalogue/catalogue.h"
#include "catalogue/selection.h"

// Null while no type is chosen (or the chosen text names no entry of the maker's list).
inline const DeviceType* selected_type(const Selection& s) {
  if (!s.typeSelected || !s.typeEntry || s.manufacturer >= manufacturerCount) return nullptr;
  if (*s.typeEntry >= typeLists[s.manufacturer].count) return nullptr;
  return &device_type(s.manufacturer, *s.typeEntry);
}
