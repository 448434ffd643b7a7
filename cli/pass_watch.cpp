// SPDX-License-Identifier: GPL-3.0-or-later
#include "cli/pass_watch.h"

#include <string>

// Times the passes of a run and moves the progress bar along with them. At most one pass is open
// at a time: starting one closes the one before, and closing adds its wall and card seconds to the
// list the report is built from.
const char* pass_name(PassKind pass) {
  switch (pass) {
    case PassKind::blankCheck: return "blank check";
    case PassKind::program: return "program";
    case PassKind::verify: return "verify";
    case PassKind::read: return "read";
    case PassKind::compare: return "compare";
  }
  return "?";
}

void PassWatch::pass_started(PassKind pass) {
  close_open_pass();
  open_ = pass;
  wallStart_ = Clock::now();
  cardStart_ns_ = ports_.clock_ns();
  // The per-socket passes start their bar with each socket.
  if (pass != PassKind::blankCheck && pass != PassKind::verify)
    progress_.start(pass_name(pass), range_.chipStart, range_.chipEnd);
}

void PassWatch::socket_started(uint16_t socket) {
  // Without an open pass there is no name to show, and open_ must not be read.
  if (!open_) return;
  progress_.finish();
  progress_.start(std::string(pass_name(*open_)) + " " + std::to_string(socket + 1), range_.chipStart,
                  range_.chipEnd);
}

void PassWatch::pass_ended(PassKind pass) {
  // An end that does not match the open pass is ignored.
  if (open_ == pass) close_open_pass();
}

void PassWatch::close_open_pass() {
  if (!open_) return;
  progress_.finish();
  const uint64_t card_ns = ports_.clock_ns() - cardStart_ns_;
  times_.push_back(PassTime{*open_, std::chrono::duration<double>(Clock::now() - wallStart_).count(),
                            double(card_ns) / 1e9});
  open_.reset();
}
