// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The emulated screen as plain text for the terminal's normal screen, where it stays when a
// program ends as DOS left it: the user still sees the last menu, or the values setup wrote.
#include <string>

#include "platform/text_screen.h"

// Rows 0 to 23, each ending in a line feed, then row 24 (with its line feed) only when it holds
// something: the shell's next line comes right below the screen, as it came after a DOS program,
// without pushing the top row off a terminal of 25 rows. Trailing blanks are cut. In UTF-8, or
// without it in ASCII: box lines as "-", "|" and "+", any other character outside ASCII as "?".
std::string screen_as_text(const TextScreen& screen, bool utf8);
