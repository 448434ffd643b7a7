// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The hidden service menu (key X) for measuring the programmer's socket pin drivers with a
// voltmeter: each item steps one pin through its levels, one level per key press.
#include "adapter/adapter_driver.h"
#include "console/console.h"

void pin_test_menu(Console& console, AdapterDriver& driver);
