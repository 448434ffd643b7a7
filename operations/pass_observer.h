// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// Someone who follows the passes of a run as they go: a progress bar and a stopwatch on the
// command line, where no panel is watched. The menus have none. Told nothing when a pass ends by
// an exception (a stalled timebase, a signal): the run's result says that.
#include <cstdint>

enum class PassKind { blankCheck, program, verify, read, compare };

class PassObserver {
 public:
  virtual ~PassObserver() = default;
  virtual void pass_started(PassKind pass) = 0;
  // Blank check and verify take the gang sockets one after another.
  virtual void socket_started(uint16_t socket) = 0;
  // The pass is at this chip address; told for every byte.
  virtual void pass_at(uint32_t chipAddress) = 0;
  virtual void pass_ended(PassKind pass) = 0;
};
