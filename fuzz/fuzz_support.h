// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// What the fuzz targets share: a scratch folder for the files a target hands to the program, and
// the screen check made at every key the program waits for.
#include <unistd.h>

#include <cstdint>
#include <cstdlib>
#include <string>
#include <vector>

#include "support/scripted_terminal.h"
#include "platform/text_screen.h"
#include "support/temp_dir.h"

// One folder for the whole fuzzing process (made at the first use, removed at exit): a folder per
// input would cost more than most inputs.
inline const TempDir& scratch_dir() {
  static const TempDir dir;
  if (dir.path().empty()) std::abort();
  return dir;
}

// For the targets that run the program in the scratch folder: libFuzzer writes a crash file to the
// current folder of the moment, so unless the command line names a place, the folder it was
// started in is named (from LLVMFuzzerInitialize).
inline void keep_artifacts_in_start_folder(int* argc, char*** argv) {
  for (int i = 1; i < *argc; ++i)
    if (std::string((*argv)[i]).rfind("-artifact_prefix=", 0) == 0) return;
  char here[4096];
  if (!getcwd(here, sizeof here)) return;
  static std::string prefix = std::string("-artifact_prefix=") + here + "/";
  static std::vector<char*> args;
  args.assign(*argv, *argv + *argc);
  args.insert(args.begin() + 1, prefix.data());
  args.push_back(nullptr);
  *argc += 1;
  *argv = args.data();
}

// The current folder for one scope: the programs open the names typed at their prompts there.
class WorkIn {
 public:
  explicit WorkIn(const std::string& dir) {
    if (!getcwd(here_, sizeof here_) || chdir(dir.c_str()) != 0) std::abort();
  }
  ~WorkIn() {
    if (chdir(here_) != 0) std::abort();
  }
  WorkIn(const WorkIn&) = delete;
  WorkIn& operator=(const WorkIn&) = delete;

 private:
  char here_[4096] = {};
};

// Every character on the 80x25 screen: the cursor inside it and no position ever asked for off it
// (the screen takes such a position to its edge, where the text would land on top of another).
inline void check_screen(const TextScreen& screen) {
  if (screen.cursor_row() < 0 || screen.cursor_row() >= TextScreen::rows) std::abort();
  if (screen.cursor_col() < 0 || screen.cursor_col() >= TextScreen::cols) std::abort();
  if (screen.off_screen_positions() != 0) std::abort();
}

// Queues the keys with a screen check before each of them and one after the last: the checks run
// whenever the program waits for its next key.
inline void queue_checked_keys(ScriptedTerminal& terminal, const uint8_t* keys, size_t count) {
  for (size_t i = 0; i < count; ++i) terminal.then(check_screen).key(keys[i]);
  terminal.then(check_screen);
}
