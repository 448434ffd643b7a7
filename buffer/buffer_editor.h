// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// DISPLAY & EDIT: a machine-code monitor on the memory buffer, with a "-" prompt, D (dump),
// E (enter bytes), H and ? (help) and Q (quit).
#include <cstdint>

#include "buffer/buffer_context.h"

// Typed addresses must lie below this (and below the buffer's size).
inline constexpr uint32_t editAddressLimit = 0x20000;

// Parses one typed command line (NUL-terminated, the CR taken off): 0 = empty, 1 = letter only,
// 2 = letter and one address, 3 = letter and two addresses, -1 = syntax error. An address that is
// not on the line leaves its out-parameter as it was.
int16_t parse_edit_line(const char* line, char& letter, uint32_t& first, uint32_t& second);

// Whole 16-byte lines of hex and characters covering first..last, ending at the buffer's last
// address; ESC stops it at the end of a line.
void dump_buffer_lines(const BufferContext& ctx, uint32_t first, uint32_t last);

// Byte entry from address a on, until CR, a key that ends it, or the buffer's end. Sets
// checksumStale.
void enter_buffer_bytes(const BufferContext& ctx, uint32_t a);
