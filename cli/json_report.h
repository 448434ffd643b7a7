// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The report of a command-line run as one JSON document (--json): the same record as the text
// report, with numbers as numbers.
#include <string>

#include "cli/run_report.h"

std::string json_report(const RunReport& report);
