// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// "epp.dat" (the last device selection, eight text lines and a Ctrl-Z, as DOS writes text) and
// "SETUP.DAT" (the adapter's jumper position). Both live in the data folder; their names are
// matched without regard to case, as DOS does.
#include <cstdint>
#include <string>

#include "platform/image_writer.h"

struct Eprog;
struct Selection;

// Fills the Selection from "epp.dat"; a missing file or a line that matches nothing leaves the
// initial values.
void load_selection_file(Eprog& e);
// The same from "epp.dat" in dir, into any Selection (the command line reads it, never writes it).
void load_selection_from(const std::string& dir, Selection& s);
// Writes the Selection to "epp.dat" through the safe writer (platform/image_writer.h): a failed
// write keeps the old file whole, and a link planted by someone else is not written through.
// Returns false with the reason when the new selection could not be saved. write_call stands in
// for write(2) in tests.
bool save_selection_file(const Eprog& e, std::string& error, ImageWriter::WriteCall write_call = nullptr);
// Sets ioBase from byte 0 of "SETUP.DAT" ("1".."8": 200H + 20H x (digit - 1)).
void read_setup_file(Eprog& e);
// The I/O base that "SETUP.DAT" in dir names, or 280H. The port backends need it before the
// program proper starts (the real card's ports are opened before root is given up).
uint16_t read_io_base(const std::string& dir);

// The same readers on a file's bytes, for the start-up path and for tests of damaged files.
void parse_selection_text(Selection& s, const std::string& bytes);
std::string format_selection_text(const Selection& s);
// 0 when byte 0 is not a jumper digit.
uint16_t io_base_from_setup_record(const std::string& bytes);
