// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// eprog list [MAKER]: the catalogue as a table, one type a line.
#include <string>

// The table of one maker (case-insensitive name) or of all when maker is empty. False with a
// message when there is no maker of that name.
bool catalogue_listing(const std::string& maker, std::string& text, std::string& error);
