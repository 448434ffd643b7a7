// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The rules that derive one field of the Selection from another, without a screen: the menus call
// them and then show the changed fields; the command line calls them alone.
#include "catalogue/selection.h"

// Vcc follows the algorithm, except that the 5-volt EEPROMs always run at 5.0 V.
void derive_vcc(Selection& s);
// A type of a maker sets its texts, family, Vpp and algorithm (and with it Vcc).
void choose_type(Selection& s, int manufacturer, int type);
// Another maker blanks the type and the fields that came with it. False when the maker was
// already chosen (nothing changes then).
bool choose_manufacturer(Selection& s, int manufacturer);
// The algorithm, with the Vpp that goes with it on the 12-volt parts.
void choose_algorithm(Selection& s, int algorithm);
void choose_gang(Selection& s, int gang);
