// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// A terminal for tests: keys come from a queue the test fills in advance, and checkpoints in that
// queue let the test look at the screen whenever the program reaches the key read they stand
// before. A queue that runs dry ends the program with ProgramAbort{0}, so no test can hang.
//
//   ScriptedTerminal t;
//   t.keys("M6").then([](const TextScreen& s) { EXPECT_EQ(...s.row_text(5)...); }).esc();
#include <cstdint>
#include <deque>
#include <functional>
#include <string>

#include "platform/terminal.h"

class ScriptedTerminal : public Terminal {
 public:
  using Checkpoint = std::function<void(const TextScreen&)>;

  // Keys typed one after the other, each byte one key code (so "\r" is Enter, "\x1b" ESC).
  ScriptedTerminal& keys(const std::string& text);
  ScriptedTerminal& key(int code);
  ScriptedTerminal& enter() { return key(13); }
  ScriptedTerminal& esc() { return key(27); }
  // An extended key: 0, then the scan code (72 Up, 80 Down, 59 F1 ...).
  ScriptedTerminal& extended(int scan_code);
  // Keys already waiting in the keyboard buffer: key_waiting reports them.
  ScriptedTerminal& typeahead(const std::string& text);
  // Runs fn with the screen as the program shows it when it next waits for a key after the keys
  // queued so far.
  ScriptedTerminal& then(Checkpoint fn);
  // Ends the program at this point as a signal would (Ctrl-C is 2).
  ScriptedTerminal& interrupt(int signal_number = 2);

  void present(const TextScreen& screen) override;
  int read_key() override;
  bool key_waiting() override;
  void beep() override { ++beeps_; }
  void pause_ms(int ms) override { pausedMs_ += ms > 0 ? ms : 0; }
  void suspend() override { ++suspends_; }
  void resume() override { ++resumes_; }

  int beeps() const { return beeps_; }
  int64_t paused_ms() const { return pausedMs_; }
  int suspends() const { return suspends_; }
  int resumes() const { return resumes_; }
  int presents() const { return presents_; }
  // Key reads the program made, and what is left unread (keys and checkpoints).
  int keys_read() const { return keysRead_; }
  size_t pending() const { return queue_.size(); }

 private:
  enum class Kind { key, typedAhead, checkpoint, interrupt };
  struct Entry {
    Kind kind = Kind::key;
    int code = 0;
    Checkpoint check;
  };

  void run_checkpoints();

  std::deque<Entry> queue_;
  TextScreen blank_;
  const TextScreen* shown_ = &blank_;
  int beeps_ = 0;
  int64_t pausedMs_ = 0;
  int suspends_ = 0;
  int resumes_ = 0;
  int presents_ = 0;
  int keysRead_ = 0;
};
