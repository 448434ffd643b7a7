// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The chip image every command works on: 64 KiB or 128 KiB, all FFh (the erased state) until a
// command writes it, in two 64 KiB halves picked by bit 16 of a buffer address.
//
// The block is a shared mapping of a memory file, so that an outside tool (the debugger hand-off)
// can open the very same bytes while the program waits for it.
#include <cstdint>
#include <string>

#include "operations/buffer_bytes.h"

struct MemoryBuffer {
  uint8_t* lowHalf = nullptr;   // buffer bytes 00000h..0FFFFh
  uint8_t* highHalf = nullptr;  // buffer bytes 10000h..1FFFFh, only in a 128 KiB buffer
  uint32_t sizeBytes = 0;
  int fd = -1;                  // the memory file behind the mapping

  BufferBytes bytes() const { return {lowHalf, highHalf, sizeBytes}; }
  // Callers pass only addresses below sizeBytes.
  uint8_t& buffer_at(uint32_t address) const { return bytes().at(address); }
};

// Maps sizeBytes (65536 for index 0, 131072 for index 1) and fills it with FFh. On failure the
// buffer stays empty and error tells why.
bool allocate_memory_buffer(MemoryBuffer& buffer, uint16_t sizeIndex, std::string& error);
void release_memory_buffer(MemoryBuffer& buffer);

// Owns the mapping for the lifetime of one program run.
class MemoryBufferOwner {
 public:
  explicit MemoryBufferOwner(MemoryBuffer& buffer) : buffer_(buffer) {}
  ~MemoryBufferOwner() { release_memory_buffer(buffer_); }
  MemoryBufferOwner(const MemoryBufferOwner&) = delete;
  MemoryBufferOwner& operator=(const MemoryBufferOwner&) = delete;

 private:
  MemoryBuffer& buffer_;
};
