// SPDX-License-Identifier: GPL-3.0-or-later
#include "shell/start_notes.h"

#include <algorithm>

#include "platform/name_encoding.h"
#include "platform/visible_text.h"

namespace {
constexpr int noteCol = 1;
constexpr int noteWidth = 78;
constexpr int firstNoteRow = 3;
constexpr int lastNoteRow = 21;
constexpr int promptRow = 23;
constexpr const char* moreText = ". . . (all of them are on stderr)";

// A note holds bytes from outside (a sockets.conf line, a folder name). Controls and bytes that
// are no UTF-8 show as the escapes stderr prints; the rest becomes the code page 437 glyphs of the
// PC screen, one column each, so that rows can be counted in bytes.
std::string screen_safe(const std::string& bytes) { return utf8_name_to_cp437(visible_text(bytes)); }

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
  con.put_text("The simulated programmer reports:");
  int row = firstNoteRow;
  for (const std::string& text : start_note_rows(notes, noteWidth, lastNoteRow - firstNoteRow + 1)) {
    con.set_cursor(row++, noteCol);
    con.put_text(text.c_str());
  }
  con.set_cursor(promptRow, noteCol);
  con.put_text("Press any key to continue.");
  con.wait_any_key();
}
