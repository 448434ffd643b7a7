// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// "SETUP.DAT": the adapter's I/O address jumper and the PC's type and speed, as setup writes them
// and eprog reads them at start. Found in its folder under any case of its name.
#include <cstddef>
#include <cstdint>
#include <string>

inline constexpr const char* setupFileName = "SETUP.DAT";

// The 16-byte record: byte 0 the jumper digit "1"-"8", byte 1 the PC type and speed digit
// "1"-"8", bytes 2-15 kept as they were read.
inline constexpr int setupRecordSize = 16;
struct SetupRecord {
  uint8_t bytes[setupRecordSize] = {'1', '1'};
};

// The path of SETUP.DAT in dir.
std::string setup_file_path(const std::string& dir);

// Reads at most 16 bytes of the file at path in binary (a text-mode read would turn CR LF among
// bytes 2-15 into LF and shift the record). Only a regular file is read: anything else (a FIFO
// would block the start) counts as missing. A short file fills only the bytes it has; the others
// keep what record held. Returns how many bytes were read, 0 for a missing file.
size_t read_setup_record(const std::string& path, SetupRecord& record);
