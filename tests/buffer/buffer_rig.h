// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// What the buffer commands work on, on a scripted terminal, with a real memory buffer, run in a
// folder of its own so that typed file names stay short.
#include <unistd.h>

#include <cstring>
#include <string>
#include <vector>

#include "buffer/buffer_context.h"
#include "platform/abort.h"
#include "support/scripted_terminal.h"
#include "support/temp_dir.h"

// The current folder for as long as it lives.
class InFolder {
 public:
  explicit InFolder(const std::string& path) {
    char here[4096];
    old_ = getcwd(here, sizeof here) ? here : "/";
    if (chdir(path.c_str()) != 0) old_.clear();
  }
  ~InFolder() {
    if (!old_.empty() && chdir(old_.c_str()) != 0) return;
  }
  InFolder(const InFolder&) = delete;
  InFolder& operator=(const InFolder&) = delete;

 private:
  std::string old_;
};

struct BufferRig {
  TempDir dir;
  InFolder inFolder{dir.path()};
  ScriptedTerminal terminal;
  Console console{terminal};
  MemoryBuffer buffer{};
  MemoryBufferOwner owner{buffer};
  bool checksumStale = true;  // as at start-up
  std::string debuggerCommand;
  BufferContext e{console, buffer, checksumStale, debuggerCommand};

  // sizeIndex 0: 64 KiB, 1: 128 KiB.
  explicit BufferRig(uint16_t sizeIndex = 0) {
    std::string error;
    allocate_memory_buffer(e.buffer, sizeIndex, error);
  }

  void fill(uint8_t value) { std::memset(e.buffer.lowHalf, value, e.buffer.sizeBytes); }
  uint8_t at(uint32_t address) { return e.buffer.buffer_at(address); }

  // Runs a command over the keys queued so far; true when it returned by itself rather than
  // running out of keys.
  template <typename Command>
  bool run(Command command) {
    try {
      command(e);
      return true;
    } catch (const ProgramAbort&) {
      return false;
    }
  }

  std::string row(int r, int col = 0, int width = 80) const {
    return console.screen().row_bytes(r).substr(size_t(col), size_t(width));
  }
};

// The rows of a screen as text, trailing blanks cut.
inline std::vector<std::string> screen_rows(const TextScreen& s) {
  std::vector<std::string> rows;
  for (int r = 0; r < TextScreen::rows; ++r) {
    std::string text = s.row_bytes(r);
    text.erase(text.find_last_not_of(' ') + 1);
    rows.push_back(text);
  }
  return rows;
}

inline std::string text_at(const TextScreen& s, int row, int col, size_t width) {
  return s.row_bytes(row).substr(size_t(col), width);
}
