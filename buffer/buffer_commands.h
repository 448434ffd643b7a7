// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The buffer tools of the main menu: keys 2 (LOAD), 3 (SAVE), D (DISPLAY & EDIT), 1 (DIR) and
// 4 (DEBUG MEMORY BUFFER). The main loop sets its own flags after each of them.
#include "buffer/buffer_context.h"

void load_buffer_command(const BufferContext& ctx);
void save_buffer_command(const BufferContext& ctx);
void buffer_editor_command(const BufferContext& ctx);
void dir_command(const BufferContext& ctx);
void debug_buffer_command(const BufferContext& ctx);
