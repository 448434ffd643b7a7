// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
#include <cstdint>

// The chip addresses every pass walks (chipEnd inclusive) and the buffer address that matches
// chipStart. Set to the whole chip at start-up and whenever a type is chosen; otherwise only the
// range prompts change it.
struct OperationRange {
  uint32_t chipStart = 0;
  uint32_t chipEnd = 0;
  uint32_t bufferStart = 0;
};
