// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The simulated programmer behind PortIo: the adapter card at its jumper's I/O base, cabled to
// eight sockets with chips in them. The driver sees only port_out and port_in; the shell tells the
// programmer, as a ChipPlacement, which type of chips the operator put in.
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "platform/port_io.h"
#include "sim/adapter_card.h"
#include "sim/chip_placement.h"
#include "sim/sim_clock.h"
#include "sim/sim_config.h"
#include "sim/sockets.h"
#include "sim/wiring.h"

struct SimCounters {
  uint64_t portWrites = 0;
  uint64_t portReads = 0;
  uint64_t timebaseJumps = 0;  // polls that jumped the clock to the next timebase edge
  uint64_t accesses() const { return portWrites + portReads; }
};

class SimulatedProgrammer : public PortIo, public ChipPlacement {
 public:
  explicit SimulatedProgrammer(const SimOptions& options = {});
  ~SimulatedProgrammer() override;
  // The sockets' views point into the programmer itself.
  SimulatedProgrammer(const SimulatedProgrammer&) = delete;
  SimulatedProgrammer& operator=(const SimulatedProgrammer&) = delete;

  void port_out(uint16_t port, uint8_t value) override;
  uint8_t port_in(uint16_t port) override;
  void hold_ns(uint64_t duration_ns) override { clock_.advance(duration_ns); }
  uint64_t clock_ns() override { return clock_.now_ns(); }

  // Chips of the type in every socket (the type's own Vpp and algorithm rate them, whatever the
  // menus chose since).
  void place_chips(const DeviceType& type) override;
  // Puts chips of a family with the given ratings in (as place_chips does for a type; fastWrite:
  // the fast-write EEPROMs).
  void insert_chips(Family family, Vpp vpp, Algorithm algorithm, bool fastWrite = false);
  // Puts one given chip in a socket (0-7), or empties it with nullptr.
  void insert_chip(int socket, std::unique_ptr<SimChip> chip);
  void save() { bank_.save(); }
  // Whether programmed chips outlive the run, and the chips whose last save failed.
  bool keeps_chips() const { return bank_.keeps_chips(); }
  const std::string& kept_only_for_this_run() const { return bank_.kept_only_for_this_run(); }
  std::vector<std::string> save_problems() const { return bank_.save_problems(); }

  // What a user should read: bad lines of sockets.conf, images that could not be read.
  const std::vector<std::string>& messages() const { return messages_; }

  // Inspection.
  const SimCounters& counters() const { return counters_; }
  const AdapterCard& card() const { return card_; }
  SimChip* chip(int socket) const { return bank_.chip(socket); }
  SocketPins pins(int socket) const {
    SocketPins p = wiring_.socket_pins(common_, lines_.select, socket);
    p.times.view = &views_[socket];
    return p;
  }
  // Set-up and hold violations of every chip in the sockets, by kind.
  TimingViolations timing_violations() const;
  uint16_t vpp_mv() const { return card_.lines().vpp_mv; }
  uint16_t vcc_mv() const { return card_.lines().vcc_mv; }
  uint16_t position_mv(int socket, int position) const { return pins(socket).mv(position); }
  // What a socket position is connected to now ("Vpp supply", "address (base+2)", ...).
  const char* position_carries(int position) const { return SocketWiring::carrier(position, card_.lines()); }
  std::string file_name(int socket) const;

 private:
  void update_sockets(unsigned offset);
  [[gnu::noinline]] void notify_chips(uint32_t changed, uint8_t selectChanged, bool supplies);
  void chips_inserted();
  uint8_t read_data_bus();
  uint8_t status_inputs() const;

  SimClock clock_;
  AdapterCard card_;
  SocketWiring wiring_;
  std::vector<std::string> messages_;
  SimConfig config_;
  SocketBank bank_;
  // The socket lines as the chips last saw them: common to all sockets but the select lines.
  CardLines lines_{};
  SocketPins common_{};
  SimChip* chips_[socketCount] = {};
  uint32_t watch_[socketCount] = {};  // each chip's watch mask, kept here for the per-write loop
  LineHistory history_;
  SocketView views_[socketCount];
  uint32_t anyWatch_ = 0;
  uint32_t occupied_ = 0;           // sockets with a chip, bit s for socket s
  uint32_t overCurrentFaults_ = 0;  // sockets whose chip has an over-current fault
  uint16_t base_;
  uint8_t floating_;
  SimCounters counters_{};
  // Status reads in a row, with no other access between them, that all saw lastStatus_.
  unsigned sameStatusReads_ = 0;
  uint8_t lastStatus_ = 0;
};
