// SPDX-License-Identifier: GPL-3.0-or-later
#include "shell/port_backend.h"

#include <cstdio>
#include <filesystem>

#include "platform/abort.h"
#include "platform/io_ports.h"
#include "platform/none_ports.h"
#include "shell/settings_files.h"
#include "sim/simulated_programmer.h"

namespace {
bool refuse(PortBackend& backend, BackendFailure failure, std::string& error, std::string message) {
  backend.failure = failure;
  error = std::move(message);
  return false;
}

// Locks the card that where names for the user, through its lock file at path.
bool lock_the_card(const std::string& path, const std::string& where, const BackendOptions& options,
                   PortBackend& backend, std::string& error) {
  LockWaiting waiting;
  if (options.waitForCard) waiting = [&](pid_t holder) { options.waitForCard(card_in_use_message(where, holder)); };
  const LockAttempt attempt = lock_card(path, backend.lock, waiting);
  switch (attempt.result) {
    case LockResult::taken:
      return true;
    case LockResult::inUse:
      return refuse(backend, BackendFailure::cardInUse, error, card_in_use_message(where, attempt.holder));
    case LockResult::interrupted:
      return refuse(backend, BackendFailure::interrupted, error, "the wait for the card was interrupted");
    case LockResult::failed:
      break;
  }
  return refuse(backend, BackendFailure::unusable, error, "cannot lock the programmer: " + attempt.error);
}
}  // namespace

bool open_port_backend(const EnvLookup& env, const std::string& dataDir, PortBackend& backend, std::string& error,
                       const BackendOptions& options) {
  const char* chosen = env("EPROG_ADAPTER");
  const std::string name = chosen && *chosen ? chosen : "sim";
  const uint16_t base = read_io_base(dataDir);

  if (name == "sim") {
    SimOptions simOptions = sim_options_from_environment();
    // The simulated card sits at whatever base SETUP.DAT names, as if its jumper matched.
    simOptions.ioBase = base;
    // Without a folder nothing is kept, so there is nothing two programs could spoil; the same
    // for a folder that cannot be made (the simulator tells the user it keeps nothing).
    if (!simOptions.dir.empty()) {
      std::error_code ec;
      std::filesystem::create_directories(simOptions.dir, ec);
      if (!ec && !lock_the_card(sim_lock_path(simOptions.dir), simOptions.dir, options, backend, error)) return false;
    }
    auto sim = std::make_unique<SimulatedProgrammer>(simOptions);
    SimulatedProgrammer* programmer = sim.get();
    backend.notes = programmer->messages();
    backend.finish = [programmer] {
      programmer->save();
      return programmer->save_problems();
    };
    backend.placement = programmer;
    backend.device = std::move(sim);
  } else if (name == "none") {
    backend.device = std::make_unique<NonePorts>();
  } else if (name == "io") {
#ifdef EPROG_HAVE_IO_PORTS
    // Locked while still root (the system's lock folder may be writable by root only), and kept
    // for the whole run.
    if (!lock_the_card(card_lock_path(base, options.lockDir), io_base_text(base), options, backend, error))
      return false;
    backend.device = open_io_ports(base, error);
    if (!backend.device) {
      backend.failure = BackendFailure::unusable;
      return false;
    }
#else
    return refuse(backend, BackendFailure::unusable, error,
                  "EPROG_ADAPTER=io: this build has no port I/O (not an x86 machine)");
#endif
  } else {
    return refuse(backend, BackendFailure::unusable, error,
                  "EPROG_ADAPTER=" + name + ": unknown adapter backend (use sim, io or none)");
  }
  backend.ports = backend.device.get();

  if (const char* tracePath = env("EPROG_TRACE"); tracePath && *tracePath) {
    backend.trace = wrap_with_trace(*backend.device, base, tracePath, error);
    if (!backend.trace) {
      backend.failure = BackendFailure::unusable;
      return false;
    }
    backend.ports = backend.trace.get();
  }
  return true;
}

BackendOptions waiting_for_the_card() {
  BackendOptions options;
  options.waitForCard = [](const std::string& inUse) {
    std::fprintf(stderr, "eprog: %s; waiting for it (Ctrl-C gives up)\n", inUse.c_str());
  };
  return options;
}

int backend_failure_status(BackendFailure failure, int otherwise) {
  switch (failure) {
    case BackendFailure::cardInUse:
      return 2;
    case BackendFailure::interrupted:
      return 128 + abort_signal();
    case BackendFailure::none:
    case BackendFailure::unusable:
      break;
  }
  return otherwise;
}

bool finish_port_trace(PortBackend& backend, std::string& error) {
  return !backend.trace || backend.trace->finish(error);
}
