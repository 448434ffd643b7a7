// SPDX-License-Identifier: GPL-3.0-or-later
#include "buffer/memory_buffer.h"

#include <sys/mman.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>

// Creates a memory file, sizes it, maps it shared and fills the buffer's fields only after all
// three steps worked; a failure after the file exists closes it again. Releasing undoes the
// mapping and the descriptor.
bool allocate_memory_buffer(MemoryBuffer& buffer, uint16_t sizeIndex, std::string& error) {
  const uint32_t size = sizeIndex == 1 ? 0x20000 : 0x10000;
  const int fd = memfd_create("eprog-buffer", 0);
  if (fd < 0) {
    error = std::string("memory file: ") + std::strerror(errno);
    return false;
  }
  if (ftruncate(fd, size) != 0) {
    error = std::string("memory file size: ") + std::strerror(errno);
    close(fd);
    return false;
  }
  void* block = mmap(nullptr, size, PROT_READ | PROT_WRITE, MAP_SHARED, fd, 0);
  if (block == MAP_FAILED) {
    error = std::string("mapping: ") + std::strerror(errno);
    close(fd);
    return false;
  }
  buffer.lowHalf = static_cast<uint8_t*>(block);
  buffer.highHalf = size == 0x20000 ? buffer.lowHalf + 0x10000 : nullptr;
  buffer.sizeBytes = size;
  buffer.fd = fd;
  std::memset(block, 0xff, size);
  return true;
}

// One munmap covers both halves, since highHalf points into the same block. The reset to empty
// fields makes a second call do nothing.
void release_memory_buffer(MemoryBuffer& buffer) {
  if (buffer.lowHalf) munmap(buffer.lowHalf, buffer.sizeBytes);
  if (buffer.fd >= 0) close(buffer.fd);
  buffer = MemoryBuffer{};
}
