#pragma once
// The six chip operations of the main menu. Each runs from its key to ESC at its Ready prompt and
// leaves the command panel cleared.
struct Eprog;

void blank_check_command(Eprog& e);
void program_command(Eprog& e);
void auto_command(Eprog& e);
void read_command(Eprog& e);
void verify_command(Eprog& e);
void compare_command(Eprog& e);
