// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/abort.h"

#include <csignal>

namespace {
// Process-wide because a signal handler has no other way to speak; it is not program state.
volatile std::sig_atomic_t pendingSignal = 0;
volatile std::sig_atomic_t pending = 0;

extern "C" void on_abort_signal(int sig) {
  pendingSignal = sig;
  pending = 1;
}
}  // namespace

void install_abort_signals() {
  struct sigaction sa {};
  sa.sa_handler = on_abort_signal;
  sigemptyset(&sa.sa_mask);
  sa.sa_flags = 0;  // no SA_RESTART: a blocked key read must return so that the flag is seen
  sigaction(SIGINT, &sa, nullptr);
  sigaction(SIGTERM, &sa, nullptr);
  sigaction(SIGHUP, &sa, nullptr);
}

void request_abort(int signal_number) noexcept {
  pendingSignal = signal_number;
  pending = 1;
}

bool abort_requested() noexcept { return pending != 0; }
int abort_signal() noexcept { return pendingSignal; }

void clear_abort() noexcept {
  pending = 0;
  pendingSignal = 0;
}

void check_abort() {
  if (pending) throw ProgramAbort{pendingSignal};
}
