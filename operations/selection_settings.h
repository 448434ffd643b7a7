// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// What the driver is told of the user's Selection.
#include "adapter/adapter_driver.h"
#include "catalogue/selection.h"

inline DriverSettings driver_settings_of(const Selection& s) {
  return {Family(s.family), Vpp(s.vpp), s.gang, Algorithm(s.algorithm), Vcc(s.vcc)};
}
