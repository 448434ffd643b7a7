// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The selection of a command-line run: what epp.dat in the current folder says, changed by the
// options given, by the same rules as the menus (a new maker blanks the type; the algorithm
// brings its Vpp and Vcc).
#include <string>

#include "catalogue/selection.h"
#include "cli/command_line.h"

// False with a message naming the option when a value is not in the catalogue; an unknown type
// lists the closest few types of that maker.
bool apply_selection_options(Selection& s, const CommandLine& c, std::string& error);

// The maker of that name (case-insensitive), or -1.
int find_manufacturer(const std::string& name);

// The command-line name of an algorithm ("quick-pulse") and back (-1 when unknown).
const char* algorithm_option_name(int algorithm);
int find_algorithm(const std::string& name);
