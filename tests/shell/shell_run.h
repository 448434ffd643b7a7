// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// A whole eprog run on a scripted terminal, in a folder of its own, with a recording port backend
// that answers the identification handshake like the card.
#include <string>

#include "adapter/adapter_driver.h"
#include "support/recording_ports.h"
#include "support/scripted_terminal.h"
#include "shell/eprog_run.h"
#include "support/temp_dir.h"

struct ShellRun {
  TempDir dir;
  ScriptedTerminal terminal;
  Console console{terminal};
  RecordingPorts ports;
  EprogSettings settings;

  explicit ShellRun(uint16_t base = 0x280) {
    settings.dataDir = dir.path();
    for (const IdentifyStep& step : identifySteps) ports.queue_reads(uint16_t(base + 8), {uint8_t(step.expected)});
  }

  EprogExit run() { return run_eprog(console, ports, settings); }

  std::string row(int r, int col = 0, int width = 80) const { return console.screen().row_bytes(r).substr(col, width); }
};
