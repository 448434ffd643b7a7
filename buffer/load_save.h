// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// LOAD and SAVE: chip images as plain byte files, byte n of the file being the buffer byte at the
// starting address + n, moved in records of 128 bytes.
#include <cstdint>

#include "buffer/buffer_context.h"
struct MemoryBuffer;

inline constexpr int imageNameSize = 20;  // at most 19 typed characters
inline constexpr uint32_t imageRecordBytes = 128;

// The LOAD prompts: file name and buffer starting address. 0 when both are accepted, 1 on ESC.
uint16_t ask_load_target(const BufferContext& ctx, char (&name)[imageNameSize], uint32_t& start);
// The SAVE prompts: file name, starting address and end address (not below the start). 0 when
// all are accepted, 1 on ESC.
uint16_t ask_save_range(const BufferContext& ctx, char (&name)[imageNameSize], uint32_t& start, uint32_t& end);

// Reads the file into the buffer from start on in whole records padded with FFh, as far as the
// buffer reaches. False, with the buffer untouched, when the name does not open as a readable file.
bool load_image_file(MemoryBuffer& buffer, const char* name, uint32_t start);
