// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The start-up check that an adapter answers at the configured base.
#include "adapter/adapter_driver.h"

// Runs the eight identification steps in order and stops at the first mismatch. True when the
// card answered all eight.
bool adapter_identify(AdapterDriver& driver);
