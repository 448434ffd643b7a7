// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The report of a command-line run in plain words: what ran on what, one line per socket, the
// differences of COMPARE, then one summary line.
#include <string>

#include "cli/run_report.h"

std::string text_report(const RunReport& report);

// "0x0012": a chip or buffer address as the text report writes it.
std::string hex_address(uint32_t address);
