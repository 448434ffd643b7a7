// SPDX-License-Identifier: GPL-3.0-or-later
#include "shell/settings_files.h"

#include <cstring>
#include <vector>

#include "catalogue/catalogue.h"
#include "platform/dos_names.h"
#include "platform/regular_file.h"
#include "platform/setup_record.h"
#include "shell/eprog.h"

namespace {
constexpr char dosEof = 0x1a;

// Each field is found again by looking its text up in its table; the first equal text wins.
template <size_t N>
bool lookup(const char* const (&table)[N], const std::string& line, uint16_t& index, char (&text)[selectionTextSize]) {
  for (size_t i = 0; i < N; ++i) {
    if (line == table[i]) {
      index = uint16_t(i);
      set_selection_text(text, table[i]);
      return true;
    }
  }
  return false;
}

// Splits bytes the way DOS text mode reads them: CR LF is one line break, Ctrl-Z ends the file,
// and a line stops after 255 characters (the rest reads as the next line).
std::vector<std::string> text_lines(const std::string& bytes) {
  std::vector<std::string> lines;
  std::string line;
  bool open = false;
  for (size_t i = 0; i < bytes.size(); ++i) {
    const char c = bytes[i];
    if (c == dosEof) break;
    if (c == '\r' && i + 1 < bytes.size() && bytes[i + 1] == '\n') continue;
    open = true;
    if (c == '\n') {
      lines.push_back(line);
      line.clear();
      open = false;
      continue;
    }
    line.push_back(c);
    if (line.size() == 255) {
      lines.push_back(line);
      line.clear();
      open = false;
    }
  }
  if (open) lines.push_back(line);
  return lines;
}

// A settings file counts only when it is a regular file: anything else is damaged or missing.
// What lies past limit is not read (no field reaches that far).
bool read_settings_file(const std::string& path, std::string& bytes, size_t limit) {
  const FileRead read = read_regular_file(path, limit, bytes);
  return read == FileRead::ok || read == FileRead::tooLarge || read == FileRead::failed;
}
}  // namespace

void parse_selection_text(Selection& s, const std::string& bytes) {
  std::vector<std::string> lines = text_lines(bytes);
  lines.resize(8);  // a missing line reads as an empty text
  lookup(manufacturerNames, lines[0], s.manufacturer, s.manufacturerText);
  set_selection_text(s.type, lines[1].c_str());
  if (lookup(familyNames, lines[2], s.family, s.familyText)) {
    // Families 11 and 12 are both stored as "spare": the saved type of the saved maker tells
    // which one it was (NEC's 27(C)256C/D and 27256AD/AC are family 12).
    const TypeList& list = typeLists[s.manufacturer];
    for (int t = 0; t < list.count; ++t) {
      // The type as kept (cut at a NUL or at 19 characters), so that writing the file again
      // restores the same family.
      if (std::strcmp(s.type, list.types[t].name) == 0 &&
          std::strcmp(familyNames[index_of(list.types[t].family)], s.familyText) == 0) {
        s.family = index_of(list.types[t].family);
        break;
      }
    }
  }
  lookup(vppTexts, lines[3], s.vpp, s.vppText);
  lookup(gangTexts, lines[4], s.gang, s.gangText);
  lookup(algorithmTexts, lines[5], s.algorithm, s.algorithmText);
  lookup(vccTexts, lines[6], s.vcc, s.vccText);
  lookup(bufferSizeTexts, lines[7], s.bufferSize, s.bufferSizeText);
  s.typeSelected = std::strcmp(s.type, " ") != 0;
  s.typeEntry.reset();
  const TypeList& list = typeLists[s.manufacturer];
  for (uint16_t t = 0; s.typeSelected && t < list.count; ++t) {
    if (std::strcmp(s.type, list.types[t].name) == 0) {
      s.typeEntry = t;
      break;
    }
  }
}

std::string format_selection_text(const Selection& s) {
  std::string out;
  for (const char* text : {s.manufacturerText, s.type, s.familyText, s.vppText, s.gangText, s.algorithmText,
                           s.vccText, s.bufferSizeText}) {
    out += text;
    out += "\r\n";
  }
  out += dosEof;
  return out;
}

void load_selection_from(const std::string& dir, Selection& s) {
  std::string bytes;
  // No line is longer than 255 characters, and only eight are read.
  if (!read_settings_file(resolve_dos_name(dir, "epp.dat"), bytes, 8 * 257)) return;
  parse_selection_text(s, bytes);
}

void load_selection_file(Eprog& e) { load_selection_from(e.settings.dataDir, e.selection); }

bool save_selection_file(const Eprog& e, std::string& error, ImageWriter::WriteCall write_call) {
  return write_file_safely(resolve_dos_name(e.settings.dataDir, "epp.dat"), format_selection_text(e.selection), error,
                           write_call);
}

uint16_t io_base_from_setup_record(const std::string& bytes) {
  if (bytes.empty() || bytes[0] < '1' || bytes[0] > '8') return 0;
  return uint16_t(0x200 + 0x20 * (bytes[0] - '1'));
}

namespace {
// The jumper's base, or 0 when the file gives no jumper digit.
uint16_t io_base_in(const std::string& dir) {
  SetupRecord record;
  const size_t count = read_setup_record(setup_file_path(dir), record);
  return io_base_from_setup_record(std::string(reinterpret_cast<const char*>(record.bytes), count));
}
}  // namespace

uint16_t read_io_base(const std::string& dir) {
  const uint16_t base = io_base_in(dir);
  return base ? base : 0x280;
}

void read_setup_file(Eprog& e) {
  if (const uint16_t base = io_base_in(e.settings.dataDir)) e.flags.ioBase = base;
}
