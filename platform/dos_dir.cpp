// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/dos_dir.h"

#include <dirent.h>
#include <fnmatch.h>
#include <sys/stat.h>
#include <sys/statvfs.h>

#include <algorithm>
#include <cctype>
#include <climits>
#include <cstdio>
#include <cstdlib>
#include <ctime>
#include <strings.h>
#include <vector>

#include "platform/name_encoding.h"
#include "platform/split_words.h"

namespace {
constexpr size_t nameField = 12;  // "NAME     EXT"
constexpr size_t wideSlot = 16;
constexpr size_t wideLine = 79;   // a full 80th column would wrap on its own
constexpr size_t screenColumns = 80;

struct DirRequest {
  std::string target;  // [d:][path][filename][.ext]
  bool wide = false;
  bool pause = false;
  std::string error;
};

struct DirEntry {
  std::string name;   // as on disk
  std::string shown;  // as the screen shows it, one character a cell
  bool folder = false;
  uint64_t size = 0;
  time_t modified = 0;
};

// "/W", "/p", "/W/P": one letter after each slash. Anything longer is a path ("/tmp").
bool is_switch_word(const std::string& word) {
  if (word.size() < 2 || word[0] != '/') return false;
  for (size_t i = 0; i < word.size(); i += 2)
    if (word[i] != '/' || i + 1 >= word.size() || word[i + 1] == '/' || (i + 2 < word.size() && word[i + 2] != '/'))
      return false;
  return true;
}

DirRequest parse_request(const std::string& text) {
  DirRequest request;
  for (const std::string& word : split_words(text)) {
    if (is_switch_word(word)) {
      for (size_t i = 1; i < word.size(); i += 2) {
        const int letter = std::toupper(static_cast<unsigned char>(word[i]));
        if (letter == 'W') {
          request.wide = true;
        } else if (letter == 'P') {
          request.pause = true;
        } else {
          request.error = "Invalid switch - /" + std::string(1, word[i]);
          return request;
        }
      }
    } else if (!request.target.empty()) {
      request.error = "Too many parameters - " + word;
      return request;
    } else {
      request.target = word;
    }
  }
  // Linux has no drive letters: every one answers as a drive that is not there.
  if (request.target.size() >= 2 && std::isalpha(static_cast<unsigned char>(request.target[0])) && request.target[1] == ':')
    request.error = "Invalid drive";
  // A DOS path separates its folders with "\" ("SUB\*.BIN", "\" the top folder).
  std::replace(request.target.begin(), request.target.end(), '\\', '/');
  return request;
}

// A Linux name may hold any byte but "/" and NUL: a tab or line feed printed as it is would
// break the listing's lines and columns, and an escape would reach the terminal. Each such
// byte shows as one "?", so the name keeps its width. UTF-8 characters show in code page 437.
std::string shown_name(const std::string& name) {
  std::string shown = utf8_name_to_cp437(name);
  for (char& c : shown)
    if (static_cast<unsigned char>(c) < 0x20 || c == 0x7f) c = '?';
  return shown;
}

// A text cut to width, its last shown character replaced by "~" when it was cut.
std::string cut_to(const std::string& text, size_t width) {
  if (text.size() <= width) return text;
  return text.substr(0, width - 1) + "~";
}

bool is_folder(const std::string& path) {
  struct stat info {};
  return ::stat(path.c_str(), &info) == 0 && S_ISDIR(info.st_mode);
}

bool matches(const std::string& pattern, const std::string& name) {
  const auto match = [&name](const std::string& p) {
    if (fnmatch(p.c_str(), name.c_str(), FNM_CASEFOLD) == 0) return true;
    return name.find('.') == std::string::npos && fnmatch(p.c_str(), (name + ".").c_str(), FNM_CASEFOLD) == 0;
  };
  if (match(pattern)) return true;
  return pattern.find('.') == std::string::npos && match(pattern + ".*");
}

bool fits_8_3(const std::string& name, std::string& base, std::string& ext) {
  const size_t dot = name.find('.');
  base = name.substr(0, dot);
  ext = dot == std::string::npos ? std::string() : name.substr(dot + 1);
  return !base.empty() && base.size() <= 8 && ext.size() <= 3 && ext.find('.') == std::string::npos;
}

// A name that does not fit 8.3 fills the whole field; one longer than the field is cut there, so
// that size, date and time stay in their columns, and shown whole after them.
std::string name_column(const DirEntry& entry) {
  std::string base;
  std::string ext;
  if (entry.name != "." && entry.name != ".." && fits_8_3(entry.shown, base, ext)) {
    base.resize(8, ' ');
    ext.resize(3, ' ');
    return base + " " + ext;
  }
  std::string field = cut_to(entry.shown, nameField);
  field.resize(nameField, ' ');
  return field;
}

std::string entry_line(const DirEntry& entry) {
  char rest[64];
  struct tm when {};
  localtime_r(&entry.modified, &when);
  const int hour12 = when.tm_hour % 12 == 0 ? 12 : when.tm_hour % 12;
  char size[16];
  if (entry.folder)
    std::snprintf(size, sizeof size, " <DIR>    ");
  else
    std::snprintf(size, sizeof size, "%10llu", static_cast<unsigned long long>(entry.size));
  std::snprintf(rest, sizeof rest, "%s %02d-%02d-%02d  %2d:%02d%c", size, when.tm_mon + 1, when.tm_mday,
                when.tm_year % 100, hour12, when.tm_min, when.tm_hour < 12 ? 'a' : 'p');
  std::string line = name_column(entry) + rest;
  if (entry.shown.size() <= nameField) return line;
  return line + " " + cut_to(entry.shown, wideLine - line.size() - 1);
}

std::string wide_name(const DirEntry& entry) {
  if (entry.folder) return cut_to("[" + entry.shown + "]", wideLine);
  std::string base;
  std::string ext;
  if (!fits_8_3(entry.shown, base, ext)) return cut_to(entry.shown, wideLine);
  base.resize(8, ' ');
  return base + " " + ext;
}

// "." and ".." first, then by name ignoring case.
bool listed_before(const DirEntry& a, const DirEntry& b) {
  const auto rank = [](const std::string& n) { return n == "." ? 0 : n == ".." ? 1 : 2; };
  if (rank(a.name) != rank(b.name)) return rank(a.name) < rank(b.name);
  const int folded = strcasecmp(a.name.c_str(), b.name.c_str());
  return folded != 0 ? folded < 0 : a.name < b.name;
}

// The pattern in UTF-8 and as typed: names on disk may be in either.
std::vector<DirEntry> read_entries(const std::string& folder, const std::string& typed_pattern) {
  const std::string pattern = cp437_name_to_utf8(typed_pattern);
  std::vector<DirEntry> entries;
  DIR* dir = opendir(folder.c_str());
  if (!dir) return entries;
  while (const dirent* d = readdir(dir)) {
    const std::string name = d->d_name;
    if (!matches(pattern, name) && !matches(typed_pattern, name)) continue;
    const std::string path = folder + "/" + name;
    struct stat info {};
    if (::stat(path.c_str(), &info) != 0 && ::lstat(path.c_str(), &info) != 0) continue;
    entries.push_back({name, shown_name(name), S_ISDIR(info.st_mode), S_ISDIR(info.st_mode) ? 0 : uint64_t(info.st_size),
                       info.st_mtime});
  }
  closedir(dir);
  std::sort(entries.begin(), entries.end(), listed_before);
  return entries;
}

// Counts screen rows and holds the screen after each page when /P was given. A line of 80
// characters or more runs onto the next row (the folder's path can be that long).
class Pager {
 public:
  Pager(const DirOutput& out, bool pause, int page_lines) : out_(out), pause_(pause), pageLines_(page_lines) {}

  void line(const std::string& text) {
    const int rows = int(text.size() / screenColumns) + 1;
    if (pause_ && shown_ > 0 && shown_ + rows > pageLines_) {
      out_.write("Press any key to continue . . .");
      out_.wait_key();
      out_.write("\n");
      shown_ = 0;
    }
    out_.write(text + "\n");
    shown_ += rows;
  }

 private:
  const DirOutput& out_;
  bool pause_;
  int pageLines_;
  int shown_ = 0;
};
}  // namespace

void dos_dir(const std::string& text, const DirOutput& out, int page_lines) {
  const DirRequest request = parse_request(text);
  if (!request.error.empty()) {
    out.write(request.error + "\n");
    return;
  }
  std::string folder = ".";
  std::string pattern = "*.*";
  if (!request.target.empty() && !is_folder(typed_name_path(request.target))) {
    const size_t slash = request.target.rfind('/');
    if (slash != std::string::npos) {
      folder = slash == 0 ? "/" : typed_name_path(request.target.substr(0, slash));
      pattern = request.target.substr(slash + 1);
    } else {
      pattern = request.target;
    }
    if (pattern.empty()) pattern = "*.*";
  } else if (!request.target.empty()) {
    folder = typed_name_path(request.target);
  }
  if (!is_folder(folder)) {
    out.write("Path not found\n");
    return;
  }
  char real[PATH_MAX];
  const std::string shown = realpath(folder.c_str(), real) ? std::string(real) : folder;

  Pager pager(out, request.pause, page_lines);
  pager.line("");
  pager.line(" Directory of " + shown_name(shown));
  pager.line("");
  const std::vector<DirEntry> entries = read_entries(folder, pattern);
  if (entries.empty()) {
    pager.line("File not found");
    return;
  }
  uint64_t total = 0;
  std::string wide;
  for (const DirEntry& entry : entries) {
    total += entry.size;
    if (!request.wide) {
      pager.line(entry_line(entry));
      continue;
    }
    const std::string item = wide_name(entry);
    if (!wide.empty()) {
      const size_t padded = (wide.size() + 2 + wideSlot - 1) / wideSlot * wideSlot;
      if (padded + item.size() > wideLine) {
        pager.line(wide);
        wide.clear();
      } else {
        wide.resize(padded, ' ');
      }
    }
    wide += item;
  }
  if (!wide.empty()) pager.line(wide);

  struct statvfs disk {};
  const unsigned long long free_bytes =
      statvfs(folder.c_str(), &disk) == 0 ? static_cast<unsigned long long>(disk.f_bavail) * disk.f_frsize : 0;
  char closing[96];
  std::snprintf(closing, sizeof closing, "%9zu File(s) %14llu bytes", entries.size(),
                static_cast<unsigned long long>(total));
  pager.line(closing);
  std::snprintf(closing, sizeof closing, "%32llu bytes free", free_bytes);
  pager.line(closing);
}
