// SPDX-License-Identifier: GPL-3.0-or-later
#include "cli/command_run.h"

#include <unistd.h>

#include <cstdlib>
#include <string>
#include <vector>

#include "adapter/identification.h"
#include "buffer/memory_buffer.h"
#include "catalogue/catalogue.h"
#include "catalogue/selected_type.h"
#include "cli/catalogue_list.h"
#include "cli/chip_run.h"
#include "cli/command_line.h"
#include "cli/image_files.h"
#include "cli/json_report.h"
#include "cli/range_options.h"
#include "cli/selection_options.h"
#include "cli/text_report.h"
#include "operations/selection_settings.h"
#include "platform/abort.h"
#include "platform/visible_text.h"
#include "shell/eprog_run.h"
#include "shell/hold_settings.h"
#include "shell/port_backend.h"
#include "shell/settings_files.h"

namespace {

// epp.dat and SETUP.DAT are read from the current folder, as the menus read them.
constexpr const char* dataDir = ".";

// One line on stderr: a line break in a name or a file's text is escaped like any control byte,
// so that nothing from outside can start a line of its own.
int refuse(std::FILE* err, const std::string& message, int status) {
  std::fprintf(err, "eprog: %s\n", visible_text(message).c_str());
  return status;
}

bool loads_image(CliCommand command) {
  return command == CliCommand::program || command == CliCommand::autoProgram || command == CliCommand::verify ||
         command == CliCommand::compare;
}

// The buffer bytes READ filled: with a lane, both lanes of the span, so that the file holds the
// 16-bit words the two chips make up together.
void read_span(const RunRange& r, uint32_t stored, uint32_t bufferSize, uint32_t& first, uint32_t& last) {
  first = r.range.bufferStart;
  last = r.range.bufferStart + stored - 1;
  if (r.lane != InterleaveMode::none) {
    first *= 2;
    last = last * 2 + 1;
  }
  if (last >= bufferSize) last = bufferSize - 1;
}

struct Prepared {
  Selection selection{};
  RunRange range{};
};

// What can be refused before the buffer and the card: the selection and the range. 0 when the
// run can go on.
int prepare(const CommandLine& c, Prepared& p, std::FILE* err) {
  std::string error;
  load_selection_from(dataDir, p.selection);
  if (!apply_selection_options(p.selection, c, error)) return refuse(err, error, exitUsage);
  if (!resolve_range(p.selection, c, p.range, error)) return refuse(err, error, exitUsage);
  return exitOk;
}

// The card from its reset to the report. A signal ends it with the supplies off.
int run_on_card(const CommandLine& c, const Prepared& p, const DriverHolds& holds, MemoryBuffer& buffer, PortBackend& backend,
                std::FILE* out, std::FILE* err) {
  AdapterDriver driver(*backend.ports);
  driver.set_holds(holds);
  try {
    const uint16_t ioBase = read_io_base(dataDir);
    driver.adapter_set_ports(ioBase);
    driver.adapter_init();
    if (!adapter_identify(driver)) {
      driver.adapter_reset();
      char text[96];
      std::snprintf(text, sizeof text, "the card does not answer its identification at I/O base %03XH",
                    static_cast<unsigned>(ioBase));
      return refuse(err, text, exitCard);
    }
    const Selection& s = p.selection;
    driver.driver_set_device(driver_settings_of(s));
    // On the simulator the operator puts chips of the chosen type in, as after the TYPE menu.
    if (const DeviceType* type = selected_type(s); backend.placement && type) backend.placement->place_chips(*type);

    ProgressBar progress(err, !c.quiet && ::isatty(::fileno(err)) == 1);
    const ChipCommand command{c.command, s, p.range.range, p.range.lane, c.maxDifferences};
    uint32_t bytesRead = 0;
    RunReport report = run_chip_command(command, buffer, driver, *backend.ports, progress, bytesRead);
    report.file = c.file;
    if (c.command == CliCommand::read && report.status == exitOk) {
      uint32_t first = 0;
      uint32_t last = 0;
      read_span(p.range, bytesRead, buffer.sizeBytes, first, last);
      std::string error;
      if (bytesRead == 0 || !save_buffer_image(buffer, c.file, first, last, error)) {
        return refuse(err, error.empty() ? c.file + ": nothing was read" : error, exitUsage);
      }
    }
    const std::string text = c.json ? json_report(report) : visible_lines(text_report(report));
    std::fputs(text.c_str(), out);
    std::fflush(out);
    return report.status;
  } catch (const ProgramAbort& abort) {
    switch_adapter_off(driver);
    const int signal = abort.signal_number ? abort.signal_number : 2;
    std::fprintf(err, "\neprog: stopped by signal %d; the supplies are off\n", signal);
    return 128 + signal;
  }
}

}  // namespace

int run_command_line(int argc, const char* const* argv, std::FILE* out, std::FILE* err) {
  const ParsedCommandLine parsed = parse_command_line(argc, argv);
  if (!parsed.command) {
    std::fputs(parsed.out.c_str(), out);
    std::fputs(visible_lines(parsed.err).c_str(), err);
    return parsed.status;
  }
  const CommandLine& c = *parsed.command;
  if (c.command == CliCommand::list) {
    std::string table;
    std::string error;
    if (!catalogue_listing(c.listMaker, table, error)) return refuse(err, error, exitUsage);
    std::fputs(table.c_str(), out);
    return exitOk;
  }

  // A hold the parts cannot live with is refused before anything reaches the card.
  DriverHolds holds{};
  std::string holdError;
  if (!holds_from_environment([](const char* name) { return std::getenv(name); }, holds, holdError))
    return refuse(err, holdError, exitUsage);

  // From here a signal only raises a flag; the next port access or key wait ends the run.
  install_abort_signals();
  Prepared prepared;
  if (const int status = prepare(c, prepared, err); status != exitOk) return status;
  MemoryBuffer buffer;
  std::string error;
  if (!allocate_memory_buffer(buffer, prepared.selection.bufferSize, error))
    return refuse(err, "cannot allocate the memory buffer: " + error, exitUsage);
  MemoryBufferOwner owner(buffer);
  if (loads_image(c.command) && !load_image_into_buffer(buffer, c.file, prepared.range.loadAt, error))
    return refuse(err, error, exitUsage);

  // A card that another eprog holds: refused at once with status 2 (nothing was done, try again),
  // or with --wait told once and waited for.
  PortBackend backend;
  const BackendOptions options = c.waitForCard ? waiting_for_the_card() : BackendOptions{};
  if (!open_port_backend([](const char* name) { return std::getenv(name); }, dataDir, backend, error, options)) {
    // No device: an unknown backend name (usage), or the real card's ports refused (the card). A
    // device without its trace: the trace file (a file error).
    const char* chosen = std::getenv("EPROG_ADAPTER");
    const bool realCard = chosen && std::string(chosen) == "io";
    refuse(err, error, 0);
    return backend_failure_status(backend.failure, !backend.device && realCard ? exitCard : exitUsage);
  }
  for (const std::string& note : backend.notes) refuse(err, note, 0);

  int status = run_on_card(c, prepared, holds, buffer, backend, out, err);
  // A trace that lost accesses would mislead whoever counts them.
  if (!finish_port_trace(backend, error)) {
    refuse(err, error, 0);
    if (status == exitOk) status = exitUsage;
  }
  // The simulated chips are saved last: a chip that could not be saved is lost work, as a socket
  // that failed.
  const std::vector<std::string> lost = backend.finish ? backend.finish() : std::vector<std::string>();
  for (const std::string& note : lost) refuse(err, note, 0);
  if (!lost.empty() && status == exitOk) status = exitSocketFailed;
  return status;
}
