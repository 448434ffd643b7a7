// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The menus that change the Selection, and the rules that derive one field from another.
#include "catalogue/selection_context.h"

void manufacturer_menu(const SelectionContext& ctx);
void type_menu(const SelectionContext& ctx);
void gang_menu(const SelectionContext& ctx);
void algorithm_menu(const SelectionContext& ctx);
void buffer_size_menu(const SelectionContext& ctx);

// Vcc follows the algorithm, except that the 5-volt EEPROMs always run at 5.0 V.
void set_vcc_for_algorithm(const SelectionContext& ctx);
// Everything a type choice sets: texts, indices, the whole-chip range, the stale checksum.
void apply_type_choice(const SelectionContext& ctx, int manufacturer, int type);
// Choosing another maker blanks the dependent fields until a type of that maker is chosen.
void apply_manufacturer_choice(const SelectionContext& ctx, int manufacturer);
