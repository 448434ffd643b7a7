// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The range of a command-line run: chip addresses, the buffer address of the first, the byte lane
// and the buffer address an image is loaded at, with the limits of the range prompts.
#include <cstdint>
#include <string>

#include "catalogue/selection.h"
#include "cli/command_line.h"
#include "operations/operation_frame.h"
#include "catalogue/operation_range.h"

struct RunRange {
  OperationRange range{};
  InterleaveMode lane = InterleaveMode::none;
  uint32_t loadAt = 0;
};

// The whole chip of the selected family unless --range says otherwise; buffer start 0 unless
// --buffer-start. False with a message naming the option and the limit when a value is refused.
bool resolve_range(const Selection& s, const CommandLine& c, RunRange& out, std::string& error);

const char* lane_name(InterleaveMode lane);
