// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// A whole eprog run on the simulated programmer, driven by scripted keys: the selection comes
// from an "epp.dat" written beforehand, the chips and their faults from a sockets.conf in the
// simulation folder, and the run takes place in a folder of its own, so that LOAD finds its
// image under a short name.
#include <cstdint>
#include <string>
#include <vector>

#include "buffer/buffer_rig.h"
#include "support/scripted_terminal.h"
#include "shell/eprog_run.h"
#include "sim/simulated_programmer.h"
#include "support/selection_file.h"
#include "support/temp_dir.h"

// Keys of LOAD: the file at buffer address 0, the key after "Ok !", then ESC back to the menu.
inline std::string load_keys(const std::string& file) { return "2" + file + "\r0\r \x1b"; }

struct SimShellRun {
  TempDir dir;
  TempDir simDir;
  ScriptedTerminal terminal;
  Console console{terminal};
  EprogSettings settings;

  // The selection file, the image "img.bin" and sockets.conf, before the programmer starts.
  SimShellRun(const std::string& selection, const std::vector<uint8_t>& image, const std::string& socketsConf = "") {
    settings.dataDir = dir.path();
    dir.write("epp.dat", selection);
    dir.write("img.bin", std::string(image.begin(), image.end()));
    if (!socketsConf.empty()) simDir.write("sockets.conf", socketsConf);
  }

  SimOptions options() const {
    SimOptions o;
    o.dir = simDir.path();
    return o;
  }

  // Runs eprog over the keys queued so far on the given programmer (or any PortIo in front of it).
  EprogExit run(SimulatedProgrammer& sim, PortIo& ports) {
    InFolder here(dir.path());
    return run_eprog(console, ports, settings, &sim);
  }
  EprogExit run(SimulatedProgrammer& sim) { return run(sim, sim); }

  // The text of a row from column col up to column 78 (inside the panel's frame), trailing blanks
  // dropped.
  std::string text_at(int row, int col) const {
    const std::string s = console.screen().row_bytes(row).substr(size_t(col), size_t(79 - col));
    const size_t end = s.find_last_not_of(' ');
    return end == std::string::npos ? std::string() : s.substr(0, end + 1);
  }
};
