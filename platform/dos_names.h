// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// DOS file names ignore case; Linux ones do not. A file that the other program (or a DOS machine)
// wrote as "SETUP.DAT" must be found when asked for "setup.dat", and rewriting it must replace
// that file rather than leave a second one of another case beside it.
#include <string>

// The path of the entry of dir whose name equals name ignoring ASCII case, the exact-case one
// first when it exists; dir/name as given when there is none (or dir cannot be read).
std::string resolve_dos_name(const std::string& dir, const std::string& name);
