// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// A DOS-style DIR of the program's own, in place of running the user's text through a command
// interpreter: the text is only ever parsed as [d:][path][filename][.ext][/P][/W], so nothing
// typed can run as a command.
//
// Names are shown as they are on disk (Linux names keep their case), a control byte in them as
// "?"; a name that fits 8.3 sits in the DOS name and extension columns, one that does not fills
// the 12 columns of both (cut there with a "~" when longer, and then shown whole after the time),
// so that the size, date and time columns stay in line. "\" separates folders as "/" does.
// Wildcards "*" and "?" match ignoring case, as DOS does; a pattern without a dot also matches
// that name with any extension ("DIR FOO" lists FOO.*), and "*.*" matches names without a dot too.
#include <functional>
#include <string>

struct DirOutput {
  std::function<void(const std::string&)> write;  // text with "\n" line ends
  std::function<void()> wait_key;                 // the /P pause waits here
};

inline constexpr int dirPageLines = 23;  // lines per screen before a /P pause

// Lists what the typed text names (empty: the current folder).
void dos_dir(const std::string& text, const DirOutput& out, int page_lines = dirPageLines);
