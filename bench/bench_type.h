// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The benchmarks choose their chip as the TYPE menu would: by maker and type name.
#include <cstring>

#include "catalogue/catalogue.h"
#include "catalogue/catalogue_menus.h"
#include "operations/selection_settings.h"
#include "shell/eprog.h"

// False when the maker has no type of that name.
inline bool choose_bench_type(Eprog& e, int manufacturer, const char* name) {
  for (int t = 0; t < typeLists[manufacturer].count; ++t) {
    if (std::strcmp(device_type(manufacturer, t).name, name) != 0) continue;
    apply_manufacturer_choice(e.selection_context(), manufacturer);
    apply_type_choice(e.selection_context(), manufacturer, t);
    e.driver.driver_set_device(driver_settings_of(e.selection));
    return true;
  }
  return false;
}
