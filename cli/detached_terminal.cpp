// SPDX-License-Identifier: GPL-3.0-or-later
#include "cli/detached_terminal.h"

#include "platform/abort.h"
#include "platform/key_codes.h"

int DetachedTerminal::read_key() {
  // A signal that came while nothing touched a port ends the run here.
  check_abort();
  const int key = runKey_;
  runKey_ = keyEsc;
  return key;
}
