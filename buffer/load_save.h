// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// LOAD and SAVE: chip images as plain byte files, or as Intel HEX or S-records when the name's
// extension says so (image_file.h moves the bytes).
#include <cstdint>

#include "buffer/buffer_context.h"
#include "buffer/image_file.h"
struct MemoryBuffer;

inline constexpr int imageNameSize = 20;  // at most 19 typed characters

// The LOAD prompts: file name and buffer starting address. True when both are accepted, false on
// ESC.
bool ask_load_target(const BufferContext& ctx, char (&name)[imageNameSize], uint32_t& start);
// The SAVE prompts: file name, starting address and end address (not below the start). True when
// all are accepted, false on ESC.
bool ask_save_range(const BufferContext& ctx, char (&name)[imageNameSize], uint32_t& start, uint32_t& end);

// Reads the file into the buffer from start on, in the format its name promises. Not opened(),
// with the buffer untouched, when the name does not open as a readable file.
ImageLoad load_image_file(MemoryBuffer& buffer, const char* name, uint32_t start);
