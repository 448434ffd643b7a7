// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The main screen of eprog: banner, main menu, status panel and the one key loop that runs every
// command to its end.
struct Eprog;

void draw_banner(Eprog& e);
// Compares the banner rows on screen with the banner texts by checksum: fails when the screen does
// not show them.
bool banner_intact(const Eprog& e);
void draw_main_menu(Eprog& e);
void draw_status_panel(Eprog& e);

enum class StartupCheck { passed, demo, quit };
// The identification handshake with its error screen; run once, inside the first redraw.
StartupCheck run_startup_check(Eprog& e);

enum class LoopEnd { quit, quitWithoutSaving };
LoopEnd run_main_loop(Eprog& e);

// Hands the current selection to the driver, and a newly chosen type to the simulated sockets.
void hand_selection_to_driver(Eprog& e);
