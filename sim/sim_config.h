// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// Settings of the simulated programmer: the options from the environment and the socket setup
// file "sockets.conf" of the simulation folder.
//
// sockets.conf, one setting a line, '#' starts a comment:
//   socket N empty                        nothing in socket N (1-8)
//   socket N image FILE                   a chip holding FILE (a plain byte image; a relative
//                                         name is taken from the simulation folder)
//   socket N fault stuck ADDR VALUE [MASK] bits MASK (default FFh) of ADDR read as VALUE
//   socket N fault never ADDR             the cell at ADDR never takes a pulse or a write
//   socket N fault weak ADDR PULSES       the cell at ADDR needs PULSES pulses (write cycles)
//   socket N fault overcurrent [vpp|vcc]  the chip overloads that supply (default vpp) whenever
//                                         the supply reaches one of its pins
//   socket N fault notblank [ADDR VALUE]  the chip comes with VALUE (default 00h) at ADDR
//                                         (default 0)
//   floating VALUE                        what a read of an undriven data bus returns (FFh)
// Numbers are decimal or 0x-prefixed hex. A bad line is reported and skipped.
#include <cstddef>
#include <cstdint>
#include <iosfwd>
#include <string>
#include <vector>

#include "sim/chip.h"
#include "sim/wiring.h"

struct SimOptions {
  std::string dir;              // the simulation folder; empty: nothing is loaded or saved
  double speed = 0;             // > 0: simulated time runs at most this many times wall time
  uint8_t floatingValue = 0xff; // what a read of a bus that nothing drives returns
  uint16_t ioBase = 0x280;      // the card's jumper
};

// EPROG_SIM_DIR (default $XDG_STATE_HOME/eprog/sim, that is ~/.local/state/eprog/sim) and
// EPROG_SIM_SPEED (unset or 0: as fast as the machine allows).
SimOptions sim_options_from_environment();

enum class SocketContent { selected, empty, image };

struct NotBlankByte {
  uint32_t address = 0;
  uint8_t value = 0;
};

struct SocketSetup {
  SocketContent content = SocketContent::selected;
  std::string imagePath;
  ChipFaults faults;
  std::vector<NotBlankByte> notBlank;
};

struct SimConfig {
  SocketSetup sockets[socketCount];
  bool hasFloatingValue = false;
  uint8_t floatingValue = 0xff;
};

// A sockets.conf holds a few dozen short lines; anything near these limits is not one.
constexpr size_t simConfigSizeLimit = 1024 * 1024;
constexpr size_t simConfigLineLimit = 1024;
// Bad lines reported one by one; the rest are counted in one more message.
constexpr int simConfigReportedLines = 10;

// Reads sockets.conf text; each of the first bad lines adds a message naming `name` and the line
// number, the others one message with their count.
SimConfig parse_sim_config(std::istream& in, const std::string& name, std::vector<std::string>& messages);
// The file at path, when it is a regular file within the size limit; otherwise one message and
// no settings. A missing file is no message.
SimConfig read_sim_config_file(const std::string& path, std::vector<std::string>& messages);
