#include "platform/setup_record.h"

#include <cstdio>
#include <memory>

#include "platform/dos_names.h"

namespace {
struct FileCloser {
  void operator()(FILE* f) const { std::fclose(f); }
};
}  // namespace

std::string setup_file_path(const std::string& dir) { return resolve_dos_name(dir, setupFileName); }

size_t read_setup_record(const std::string& path, SetupRecord& record) {
  std::unique_ptr<FILE, FileCloser> f(std::fopen(path.c_str(), "rb"));
  if (!f) return 0;
  return std::fread(record.bytes, 1, setupRecordSize, f.get());
}
