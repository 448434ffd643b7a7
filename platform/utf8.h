// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// UTF-8 as the terminal and the file system hold it, read a sequence at a time.
#include <cstddef>
#include <string>

// The length (2 to 4) of the valid UTF-8 sequence that starts at text[i], and its code point; 0
// for a byte that starts none: ASCII, a stray continuation, a sequence cut short, an overlong
// form, a surrogate or anything beyond 10FFFFh.
size_t utf8_sequence(const std::string& text, size_t i, char32_t& code);
