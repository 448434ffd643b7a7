// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/dos_names.h"

#include <dirent.h>
#include <sys/stat.h>

#include <algorithm>
#include <memory>
#include <vector>

namespace {
char lower(char c) { return c >= 'A' && c <= 'Z' ? char(c + 32) : c; }

bool same_ignoring_case(const std::string& a, const char* b) {
  size_t i = 0;
  for (; i < a.size() && b[i]; ++i)
    if (lower(a[i]) != lower(b[i])) return false;
  return i == a.size() && b[i] == '\0';
}

std::string join(const std::string& dir, const std::string& name) {
  if (dir.empty()) return name;
  return dir.back() == '/' ? dir + name : dir + "/" + name;
}

bool exists(const std::string& path) {
  struct stat st {};
  return ::lstat(path.c_str(), &st) == 0;
}

struct DirCloser {
  void operator()(DIR* d) const { ::closedir(d); }
};
}  // namespace

std::string resolve_dos_name(const std::string& dir, const std::string& name) {
  std::string asGiven = join(dir, name);
  if (exists(asGiven)) return asGiven;
  std::unique_ptr<DIR, DirCloser> d(::opendir(dir.empty() ? "." : dir.c_str()));
  if (!d) return asGiven;
  // Several spellings can exist side by side; take the first in byte order so that the choice
  // does not depend on the order of the directory.
  std::vector<std::string> matches;
  while (const dirent* entry = ::readdir(d.get()))
    if (same_ignoring_case(name, entry->d_name)) matches.emplace_back(entry->d_name);
  if (matches.empty()) return asGiven;
  return join(dir, *std::min_element(matches.begin(), matches.end()));
}
