// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The image file of a command, to and from the memory buffer as LOAD and SAVE move it: the one
// place where the command line meets the buffer layer's file functions.
#include <cstdint>
#include <string>

#include "buffer/memory_buffer.h"

// Loads the file into the buffer from start (below the buffer's size) on. False with the reason,
// and the buffer as it was, when the file cannot be read.
bool load_image_into_buffer(MemoryBuffer& buffer, const std::string& name, uint32_t start, std::string& error);

// Writes buffer bytes first..last to the file: a new file is created exclusively, an existing one
// replaced only when every byte is on disk. False with the reason when it is not written.
bool save_buffer_image(MemoryBuffer& buffer, const std::string& name, uint32_t first, uint32_t last,
                       std::string& error);
