// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The passes over the chips that the operations are built from.
#include <cstdint>
#include <optional>

#include "operations/gang_programming.h"
#include "operations/operation_frame.h"

// Per-socket passes on the socket chosen with chip_select_socket: the chip address of the first
// bad byte, none when the whole range is good.
std::optional<uint32_t> verify_pass(ChipRun& run);
std::optional<uint32_t> blank_pass(ChipRun& run);

// Programs the range into all gang sockets at once (with the progress field and the over-current
// notice); ends early on over-current or when every socket position has been given up.
// What it found is also in run.result.program.
const ProgramOutcome& program_pass(ChipRun& run);

// The AUTO run: blank check of every socket, then program and verify only when all are blank.
bool auto_run(ChipRun& run);

// Reads the range of the selected socket into the buffer.
void read_pass(ChipRun& run);

// The COMPARE run: true when differences were listed (the operation then ends).
bool compare_listing(ChipRun& run);
// True when the chip byte at chipAddress differs from the buffer byte at index; chipByte gets it.
bool compare_byte(ChipRun& run, uint32_t chipAddress, uint8_t& chipByte, uint32_t index);

// The runs started at the Ready prompt (status lines cleared, cursor at row 12, column 41). Each
// returns true when the operation is to be left at once.
bool blank_check_run(ChipRun& run);
bool program_run(ChipRun& run);
bool read_run(ChipRun& run);
bool verify_run(ChipRun& run);
