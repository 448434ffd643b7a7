#pragma once
// The menus that change the Selection, and the rules that derive one field from another.
struct Eprog;

void manufacturer_menu(Eprog& e);
void type_menu(Eprog& e);
void gang_menu(Eprog& e);
void algorithm_menu(Eprog& e);
void buffer_size_menu(Eprog& e);

// Vcc follows the algorithm, except that the 5-volt EEPROMs always run at 5.0 V.
void set_vcc_for_algorithm(Eprog& e);
// Everything a type choice sets: texts, indices, the whole-chip range, the stale checksum.
void apply_type_choice(Eprog& e, int manufacturer, int type);
// Choosing another maker blanks the dependent fields until a type of that maker is chosen.
void apply_manufacturer_choice(Eprog& e, int manufacturer);
