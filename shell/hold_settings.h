// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The driver's settle and supply holds from the environment (EPROG_SETTLE_US, EPROG_SUPPLY_US):
// whole microseconds, for the real card and the simulator alike. Unset or empty, a hold keeps its
// default; a value below the floor, above the ceiling or not a plain number is refused.
#include <string>

#include "adapter/adapter_driver.h"
#include "shell/port_backend.h"

// Longer holds than this only slow a pass down: 10 ms after each of the million port writes of a
// 1-Mbit pass would be three hours.
inline constexpr uint64_t holdCeiling_us = 10'000;

// False with a message naming the setting, the value and the accepted range.
bool holds_from_environment(const EnvLookup& env, DriverHolds& holds, std::string& error);
