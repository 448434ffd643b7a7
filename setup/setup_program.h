// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The setup utility: one full-screen menu that records the adapter card's I/O address jumper
// position and the PC's type and speed in "SETUP.DAT", which eprog reads at start.
#include <cstdint>
#include <string>

#include "console/console.h"
#include "platform/setup_record.h"


// The whole program on the console, with "SETUP.DAT" in dir: shows the screen, reads the file,
// runs the menu until ESC, writes the file and returns the exit status (0). A ProgramAbort from
// a key wait passes through before anything is written.
int setup_program(Console& con, const std::string& dir);

void show_setup_screen(Console& con);
void change_io_address(Console& con, SetupRecord& record);
void change_pc_speed(Console& con, SetupRecord& record);
