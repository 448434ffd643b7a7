// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// Reading a settings or configuration file that anyone may have put in its place. Only a regular
// file is read: a FIFO without a writer would block the start for good, and a link to /dev/zero
// or to a huge file would be read for ever. The open itself never blocks.
#include <cstddef>
#include <string>

enum class FileRead {
  ok,          // the whole file is in bytes
  missing,     // no such file, or it cannot be opened
  notRegular,  // a folder, device, FIFO or socket: nothing read
  tooLarge,    // longer than the limit: bytes holds its first `limit` bytes
  failed,      // a read error: bytes holds what came before it
};

FileRead read_regular_file(const std::string& path, size_t limit, std::string& bytes);
