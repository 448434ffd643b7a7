#include "shell/start_notes.h"

#include <algorithm>
#include <cstdint>
#include <cstdio>

namespace {
constexpr int noteCol = 1;
constexpr int noteWidth = 78;
constexpr int firstNoteRow = 3;
constexpr int lastNoteRow = 21;
constexpr int promptRow = 23;
constexpr const char* moreText = ". . . (all of them are on stderr)";

// The file's bytes reach the PC screen as code page 437 glyphs: a control byte would draw a
// stray symbol, a UTF-8 name a row of box pieces. Both show as the escape a user can read back.
std::string screen_safe(const std::string& bytes) {
  std::string out;
  for (const char c : bytes) {
    const uint8_t byte = uint8_t(c);
    if (byte >= 0x20 && byte < 0x7f) {
      out += c;
    } else {
      char hex[5];
      std::snprintf(hex, sizeof hex, "\\x%02x", byte);
      out += hex;
    }
  }
  return out;
}

// Breaks at the last blank within the width when there is one, so that words stay whole.
void wrap(const std::string& text, int width, std::vector<std::string>& rows) {
  constexpr size_t indent = 2;
  size_t at = 0;
  bool first = true;
  while (at < text.size()) {
    const size_t room = size_t(width) - (first ? 0 : indent);
    size_t take = std::min(room, text.size() - at);
    if (at + take < text.size()) {
      const size_t blank = text.rfind(' ', at + take);
      if (blank != std::string::npos && blank > at) take = blank - at;
    }
    rows.push_back(std::string(first ? 0 : indent, ' ') + text.substr(at, take));
    at += take;
    while (at < text.size() && text[at] == ' ') ++at;
    first = false;
  }
}
}  // namespace

std::vector<std::string> start_note_rows(const std::vector<std::string>& notes, int width, int rows) {
  std::vector<std::string> out;
  for (const std::string& note : notes) wrap(screen_safe(note), width, out);
  if (int(out.size()) > rows) {
    out.resize(size_t(rows - 1));
    out.emplace_back(moreText);
  }
  return out;
}

void show_start_notes(Console& con, const std::vector<std::string>& notes) {
  if (notes.empty()) return;
  con.clear_window(0, 0, 24, 79);
  con.set_cursor(1, noteCol);
  con.put_text("The simulated programmer did not use all of its settings:");
  int row = firstNoteRow;
  for (const std::string& text : start_note_rows(notes, noteWidth, lastNoteRow - firstNoteRow + 1)) {
    con.set_cursor(row++, noteCol);
    con.put_text(text.c_str());
  }
  con.set_cursor(promptRow, noteCol);
  con.put_text("Press any key to continue.");
  con.wait_any_key();
}
