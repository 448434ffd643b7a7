// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// Chooses what stands behind the driver's ports (EPROG_ADAPTER): the simulated programmer (sim,
// the default), the real card (io) or no card (none), wrapped in a trace writer when EPROG_TRACE
// names a file. The card is locked first, before any port is touched: the real card by its I/O
// base in the system's lock folder, the simulator by its folder; no card needs no lock.
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "platform/card_lock.h"
#include "platform/port_io.h"
#include "platform/trace_ports.h"
#include "sim/chip_placement.h"

// Why open_port_backend gave no backend; a front end ends with status 2 for cardInUse.
enum class BackendFailure { none, unusable, cardInUse, interrupted };

struct PortBackend {
  // The first member, so the last to go: the simulator saves its chips when it is destroyed, and
  // that must happen while the folder is still ours.
  CardLock lock;
  std::unique_ptr<PortIo> device;
  std::unique_ptr<TracePorts> trace;
  PortIo* ports = nullptr;  // what the driver uses: the trace when there is one
  ChipPlacement* placement = nullptr;  // the simulated sockets; none on a real card
  // What the user must read before working: bad sockets.conf lines, a simulation folder that
  // cannot keep the chips. eprog shows them on a screen before the menu and on stderr.
  std::vector<std::string> notes;
  // Called once the run is over: the last save of the simulated chips. Returns what failed.
  std::function<std::vector<std::string>()> finish;
  BackendFailure failure = BackendFailure::none;
};

struct BackendOptions {
  // Empty: a card that another process holds is refused at once (cardInUse). Set: told the
  // message ("the programmer at 280H is in use by process N") once, then waits for the card;
  // an abort signal ends the wait (interrupted).
  std::function<void(const std::string& inUse)> waitForCard;
  std::string lockDir = systemLockDir;  // where the real card's lock file is
};

// getenv-like lookup, so that tests can give their own environment.
using EnvLookup = std::function<const char*(const char*)>;

// False with error (and backend.failure) when the backend cannot be had: the card is in use, an
// unknown name, no port access, a lock or trace file that cannot be had.
bool open_port_backend(const EnvLookup& env, const std::string& dataDir, PortBackend& backend, std::string& error,
                       const BackendOptions& options = {});

// What a front end passes for "wait for the card": the message goes to stderr once, and the
// program then sleeps in the kernel until the holder lets go (Ctrl-C gives up).
BackendOptions waiting_for_the_card();

// The exit status when open_port_backend refused: 2 for a card in use (nothing was done; try
// again later), 128+N when signal N ended the wait for the card, otherwise the front end's own.
int backend_failure_status(BackendFailure failure, int otherwise);

// Ends the port trace, if there is one; false with error when it could not be written in full.
bool finish_port_trace(PortBackend& backend, std::string& error);
