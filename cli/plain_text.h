// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// Text from outside (a file name, a type typed on the command line, a line of epp.dat) on its way
// to a terminal: control bytes other than the line break are shown as \xNN, never sent raw.
#include <string>

std::string plain_text(const std::string& text);
