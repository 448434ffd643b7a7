// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// What the driver and the programming algorithm are told of the user's Selection.
#include "adapter/adapter_driver.h"
#include "catalogue/selection.h"
#include "operations/gang_programming.h"

inline DriverSettings driver_settings_of(const Selection& s) {
  return {Family(s.family), Vpp(s.vpp), s.gang, Algorithm(s.algorithm), Vcc(s.vcc)};
}

inline ProgrammingMethod programming_method_of(const Selection& s) { return {Family(s.family), Algorithm(s.algorithm)}; }
