#pragma once
// Chooses what stands behind the driver's ports (EPROG_ADAPTER): the simulated programmer (sim,
// the default), the real card (io) or no card (none), wrapped in a trace writer when EPROG_TRACE
// names a file.
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "catalogue/selection.h"
#include "platform/port_io.h"
#include "platform/trace_ports.h"

struct PortBackend {
  std::unique_ptr<PortIo> device;
  std::unique_ptr<TracePorts> trace;
  PortIo* ports = nullptr;  // what the driver uses: the trace when there is one
  std::function<void(const Selection&)> selectionHook;
  std::vector<std::string> notes;  // things the user should read (a bad simulator config line)
};

// getenv-like lookup, so that tests can give their own environment.
using EnvLookup = std::function<const char*(const char*)>;

// False with error when the backend cannot be had (unknown name, no port access, trace file).
bool open_port_backend(const EnvLookup& env, const std::string& dataDir, PortBackend& backend, std::string& error);

// Ends the port trace, if there is one; false with error when it could not be written in full.
bool finish_port_trace(PortBackend& backend, std::string& error);
