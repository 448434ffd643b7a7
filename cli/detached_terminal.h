// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The terminal behind the console that the chip passes draw their panel on when eprog runs a
// command: the passes are the menus' own and draw as they go, but on the command line nobody
// looks at that panel (the report comes from the run's results), so nothing is presented, no bell
// rings and no pause is waited out. Nobody types either: the Ready prompt gets the one run key
// (Y, E or O) and every later key wait ESC, so the operation runs once and is left. A pass that
// asks whether a key waits (COMPARE, for ESC) is told no.
#include "platform/terminal.h"

class DetachedTerminal : public Terminal {
 public:
  explicit DetachedTerminal(int runKey) : runKey_(runKey) {}

  void present(const TextScreen&) override {}
  int read_key() override;
  bool key_waiting() override { return false; }
  void beep() override {}
  void pause_ms(int) override {}
  void suspend() override {}
  void resume() override {}

 private:
  int runKey_;
};
