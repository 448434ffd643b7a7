// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// What the port backend could not use at start (bad sockets.conf lines, a simulation folder that
// cannot be made): the user must see it before working with chips that are not set up as the
// file says, not only on stderr behind the full screen.
#include <string>
#include <vector>

#include "console/console.h"

// The rows of the notes screen's text, each at most `width` characters: every note sanitised and
// wrapped, continuation rows indented by two. More rows than `rows` end in a row that points to
// stderr, where every note is written in full.
std::vector<std::string> start_note_rows(const std::vector<std::string>& notes, int width, int rows);

// With notes: one screen of them and a key wait. Without: nothing at all.
void show_start_notes(Console& con, const std::vector<std::string>& notes);
