#pragma once
// The buffer tools of the main menu: keys 2 (LOAD), 3 (SAVE), D (DISPLAY & EDIT), 1 (DIR) and
// 4 (DEBUG MEMORY BUFFER). The main loop sets its own flags after each of them.
struct Eprog;

void load_buffer_command(Eprog& e);
void save_buffer_command(Eprog& e);
void buffer_editor_command(Eprog& e);
void dir_command(Eprog& e);
void debug_buffer_command(Eprog& e);
