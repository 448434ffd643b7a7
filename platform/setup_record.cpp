// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/setup_record.h"

#include <algorithm>

#include "platform/dos_names.h"
#include "platform/regular_file.h"

std::string setup_file_path(const std::string& dir) { return resolve_dos_name(dir, setupFileName); }

size_t read_setup_record(const std::string& path, SetupRecord& record) {
  std::string bytes;
  const FileRead read = read_regular_file(path, setupRecordSize, bytes);
  if (read == FileRead::missing || read == FileRead::notRegular) return 0;
  std::copy(bytes.begin(), bytes.end(), record.bytes);
  return bytes.size();
}
