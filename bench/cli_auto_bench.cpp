// SPDX-License-Identifier: GPL-3.0-or-later
// `eprog auto` of a 27C010 (Intel "27010", 128 KiB, quick-pulse) in eight simulated sockets, the
// command line's way (options, the run on the detached panel, the report built from the result)
// beside the same AUTO through the menu's command with scripted keys (what auto_bench times). Each
// way runs on fresh blank chips with the same image; prints both wall times and their ratio, which
// should stay within 10 %.
#include <chrono>
#include <cstdio>
#include <string>

#include "adapter/adapter_driver.h"
#include "bench/bench_image.h"
#include "bench/bench_type.h"
#include "catalogue/selected_type.h"
#include "cli/chip_run.h"
#include "cli/command_line.h"
#include "cli/selection_options.h"
#include "cli/text_report.h"
#include "console/console.h"
#include "operations/chip_commands.h"
#include "operations/selection_settings.h"
#include "shell/eprog.h"
#include "shell/main_menu.h"
#include "sim/simulated_programmer.h"
#include "support/scripted_terminal.h"

namespace {

constexpr uint16_t ioBase = 0x280;
constexpr int intel = 5;

void fill_image(MemoryBuffer& buffer) {
  BenchImage bytes;
  for (uint32_t i = 0; i < buffer.sizeBytes; ++i) buffer.buffer_at(i) = bytes.next();
}

struct Timing {
  double wall_s = 0;
  double sim_s = 0;
  bool allOk = false;
};

Timing through_the_command_line() {
  Timing t;
  SimulatedProgrammer sim;
  AdapterDriver driver(sim);
  driver.adapter_set_ports(ioBase);
  driver.adapter_init();
  CommandLine c;
  c.command = CliCommand::autoProgram;
  c.maker = "Intel";
  c.type = "27010";
  c.gang = 8;
  Selection s;
  std::string error;
  MemoryBuffer buffer;
  if (!apply_selection_options(s, c, error) || !allocate_memory_buffer(buffer, s.bufferSize, error)) {
    std::fprintf(stderr, "cli_auto_bench: %s\n", error.c_str());
    return t;
  }
  MemoryBufferOwner owner(buffer);
  fill_image(buffer);
  driver.driver_set_device(driver_settings_of(s));
  sim.place_chips(*selected_type(s));

  const auto wallStart = std::chrono::steady_clock::now();
  ProgressBar progress(stderr, false);
  const ChipCommand command{CliCommand::autoProgram, s, OperationRange{0, 0x1ffff, 0}, InterleaveMode::none, 64};
  uint32_t bytesRead = 0;
  const RunReport report = run_chip_command(command, buffer, driver, sim, progress, bytesRead);
  const std::string text = text_report(report);
  t.wall_s = std::chrono::duration<double>(std::chrono::steady_clock::now() - wallStart).count();
  t.sim_s = sim.clock_ns() / 1e9;
  t.allOk = report.status == exitOk && report.programmed;
  return t;
}

Timing through_the_menus() {
  Timing t;
  SimulatedProgrammer sim;
  AdapterDriver driver(sim);
  driver.adapter_set_ports(ioBase);
  driver.adapter_init();
  ScriptedTerminal terminal;
  Console console(terminal);
  Eprog e(console, driver);
  std::string error;
  if (!allocate_memory_buffer(e.buffer, 1, error)) {
    std::fprintf(stderr, "cli_auto_bench: %s\n", error.c_str());
    return t;
  }
  MemoryBufferOwner owner(e.buffer);
  fill_image(e.buffer);
  choose_bench_type(e, intel, "27010");
  e.selection.gang = 7;
  set_selection_text(e.selection.gangText, gangTexts[7]);
  e.chipPlacement = &sim;
  hand_selection_to_driver(e);
  terminal.key('Y');
  terminal.esc();

  const auto wallStart = std::chrono::steady_clock::now();
  const std::optional<OperationResult> result = auto_command(e.operation_context());
  t.wall_s = std::chrono::duration<double>(std::chrono::steady_clock::now() - wallStart).count();
  t.sim_s = sim.clock_ns() / 1e9;
  t.allOk = result && result->ok() && result->program;
  return t;
}

// The faster of a few runs of each, taken in turn, so that a busy moment of the machine does not
// decide the ratio.
constexpr int rounds = 3;

Timing faster(const Timing& a, const Timing& b) {
  Timing t = a.wall_s > 0 && a.wall_s <= b.wall_s ? a : b;
  t.allOk = a.allOk && b.allOk;
  return t;
}

}  // namespace

int main() {
  Timing menus = through_the_menus();
  Timing cli = through_the_command_line();
  for (int i = 1; i < rounds; ++i) {
    menus = faster(menus, through_the_menus());
    cli = faster(cli, through_the_command_line());
  }
  std::printf("AUTO, 27C010 (quick-pulse), 131072 bytes, 8 sockets, the faster of %d runs each\n", rounds);
  std::printf("  menus' AUTO command   %.3f s wall, %.1f s simulated, %s\n", menus.wall_s, menus.sim_s,
              menus.allOk ? "all OK" : "NOT all OK");
  std::printf("  eprog auto            %.3f s wall, %.1f s simulated, %s\n", cli.wall_s, cli.sim_s,
              cli.allOk ? "all OK" : "NOT all OK");
  std::printf("  command line / menus  %.3f (target at most 1.10)\n", menus.wall_s > 0 ? cli.wall_s / menus.wall_s : 0.0);
  return menus.allOk && cli.allOk ? 0 : 1;
}
