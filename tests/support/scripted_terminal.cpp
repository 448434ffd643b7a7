// SPDX-License-Identifier: GPL-3.0-or-later
#include "support/scripted_terminal.h"

#include "platform/abort.h"

// Plays a queue of keys, checkpoints and interrupts to the program under test. The builder methods
// append entries and return the terminal for chaining; read_key takes them from the front, first
// running the checkpoints that stand there on the screen last presented.
ScriptedTerminal& ScriptedTerminal::keys(const std::string& text) {
  for (const char c : text) key(uint8_t(c));
  return *this;
}

ScriptedTerminal& ScriptedTerminal::key(int code) {
  queue_.push_back(Entry{Kind::key, code & 0xff, {}});
  return *this;
}

ScriptedTerminal& ScriptedTerminal::extended(int scan_code) {
  // Two entries, so the program needs two reads: extended(72) answers 0, then 72.
  key(0);
  return key(scan_code);
}

ScriptedTerminal& ScriptedTerminal::typeahead(const std::string& text) {
  for (const char c : text) queue_.push_back(Entry{Kind::typedAhead, uint8_t(c), {}});
  return *this;
}

ScriptedTerminal& ScriptedTerminal::then(Checkpoint fn) {
  queue_.push_back(Entry{Kind::checkpoint, 0, std::move(fn)});
  return *this;
}

ScriptedTerminal& ScriptedTerminal::interrupt(int signal_number) {
  queue_.push_back(Entry{Kind::interrupt, signal_number, {}});
  return *this;
}

// The terminal keeps no copy: the console's screen outlives every read that looks at it.
void ScriptedTerminal::present(const TextScreen& screen) {
  shown_ = &screen;
  ++presents_;
}

void ScriptedTerminal::run_checkpoints() {
  while (!queue_.empty() && queue_.front().kind == Kind::checkpoint) {
    // Taken out of the queue before the call, so a checkpoint that throws is not run again and one
    // that queues more entries does not disturb this loop.
    const Checkpoint fn = std::move(queue_.front().check);
    queue_.pop_front();
    fn(*shown_);
  }
}

int ScriptedTerminal::read_key() {
  check_abort();
  // Must come before the empty test, so that checkpoints at the end of the queue still run before
  // the program is ended.
  run_checkpoints();
  if (queue_.empty()) throw ProgramAbort{0};
  const Entry entry = queue_.front();
  queue_.pop_front();
  if (entry.kind == Kind::interrupt) throw ProgramAbort{entry.code};
  ++keysRead_;
  return entry.code;
}

bool ScriptedTerminal::key_waiting() {
  // Looks past checkpoints without running them. The first other entry decides: an ordinary key or
  // an interrupt gives false, even with typed-ahead keys behind it.
  for (const Entry& entry : queue_) {
    if (entry.kind == Kind::checkpoint) continue;
    return entry.kind == Kind::typedAhead;
  }
  return false;
}
