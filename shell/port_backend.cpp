#include "shell/port_backend.h"

#include "platform/io_ports.h"
#include "platform/none_ports.h"
#include "shell/settings_files.h"
#include "sim/simulated_programmer.h"

bool open_port_backend(const EnvLookup& env, const std::string& dataDir, PortBackend& backend, std::string& error) {
  const char* chosen = env("EPROG_ADAPTER");
  const std::string name = chosen && *chosen ? chosen : "sim";
  const uint16_t base = read_io_base(dataDir);

  if (name == "sim") {
    SimOptions options = sim_options_from_environment();
    // The simulated card sits at whatever base SETUP.DAT names, as if its jumper matched.
    options.ioBase = base;
    auto sim = std::make_unique<SimulatedProgrammer>(options);
    SimulatedProgrammer* programmer = sim.get();
    backend.notes = programmer->messages();
    backend.selectionHook = [programmer](const Selection& s) { programmer->set_selection(s); };
    backend.device = std::move(sim);
  } else if (name == "none") {
    backend.device = std::make_unique<NonePorts>();
  } else if (name == "io") {
#ifdef EPROG_HAVE_IO_PORTS
    backend.device = open_io_ports(base, error);
    if (!backend.device) return false;
#else
    error = "EPROG_ADAPTER=io: this build has no port I/O (not an x86 machine)";
    return false;
#endif
  } else {
    error = "EPROG_ADAPTER=" + name + ": unknown adapter backend (use sim, io or none)";
    return false;
  }
  backend.ports = backend.device.get();

  if (const char* tracePath = env("EPROG_TRACE"); tracePath && *tracePath) {
    backend.trace = wrap_with_trace(*backend.device, base, tracePath, error);
    if (!backend.trace) return false;
    backend.ports = backend.trace.get();
  }
  return true;
}

bool finish_port_trace(PortBackend& backend, std::string& error) {
  return !backend.trace || backend.trace->finish(error);
}
