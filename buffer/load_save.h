#pragma once
// The prompts of LOAD and SAVE. The files themselves are moved by image_file.h.
#include <cstdint>

#include "buffer/buffer_context.h"

inline constexpr int imageNameSize = 20;  // at most 19 typed characters

// The LOAD prompts: file name and buffer starting address. 0 when both are accepted, 1 on ESC.
uint16_t ask_load_target(const BufferContext& ctx, char (&name)[imageNameSize], uint32_t& start);
// The SAVE prompts: file name, starting address and end address (not below the start). 0 when
// all are accepted, 1 on ESC.
uint16_t ask_save_range(const BufferContext& ctx, char (&name)[imageNameSize], uint32_t& start, uint32_t& end);
