// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// Text from outside (a file's bytes, a file or folder name, an environment value) on its way to
// the user's real terminal, outside the emulated screen. A control byte there is not text but a
// command to the terminal: ESC ] sets the window title, ESC [ c makes the terminal answer on the
// program's input, where the answer reads as typed keys. So every C0 control byte, DEL, each byte
// that is no part of valid UTF-8 and every C1 control (U+0080-U+009F, which some terminals obey
// as ESC plus a letter) is shown as a visible escape: "\x1b", "\xc2\x9b". Valid UTF-8 text and
// blanks pass unchanged.
#include <string>

std::string visible_text(const std::string& bytes);

// The same for a text of several lines (a report): each line as visible_text shows it, the line
// breaks kept.
std::string visible_lines(const std::string& text);
