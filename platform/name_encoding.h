// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// File names between the program's code page and the file system's. Keys and the screen are code
// page 437 ("é" is byte 82h); Linux file names are UTF-8 by convention, and a name holding a lone
// 82h is not valid UTF-8: other programs show it as garbage or refuse it.
#include <string>

// A typed name (code page 437) as the file system spells it: every byte from 80h up becomes the
// UTF-8 of its code page 437 character; ASCII stays as it is.
std::string cp437_name_to_utf8(const std::string& typed);

// The path to open or create for a typed name: its UTF-8 spelling, unless only the name as typed
// is there (a file that a DOS program, or an older eprog, named in code page 437 bytes).
std::string typed_name_path(const std::string& typed);

// A name from the file system for the code page 437 screen: each UTF-8 character becomes its code
// page 437 byte where it has one from 80h up and "?" where it has none. Bytes that are no part of
// valid UTF-8 stay as they are: such a name was most likely written in code page 437. ASCII,
// controls included, stays as it is.
std::string utf8_name_to_cp437(const std::string& name);
