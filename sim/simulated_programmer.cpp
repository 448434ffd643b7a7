#include "sim/simulated_programmer.h"

#include <cstring>
#include <filesystem>
#include <fstream>

namespace {
SimConfig load_config(const SimOptions& options, std::vector<std::string>& messages) {
  if (options.dir.empty()) return {};
  std::error_code ec;
  std::filesystem::create_directories(options.dir, ec);
  if (ec) messages.push_back("cannot create the simulation folder " + options.dir + ": " + ec.message());
  const std::string path = options.dir + "/sockets.conf";
  std::ifstream in(path);
  if (!in) return {};
  return parse_sim_config(in, path, messages);
}
}  // namespace

SimulatedProgrammer::SimulatedProgrammer(const SimOptions& options)
    : clock_(options.speed),
      config_(load_config(options, messages_)),
      bank_(options.dir, config_, messages_),
      base_(options.ioBase),
      floating_(config_.hasFloatingValue ? config_.floatingValue : options.floatingValue) {
  update_sockets();
}

SimulatedProgrammer::~SimulatedProgrammer() = default;

void SimulatedProgrammer::set_selection(const Selection& selection) {
  if (!selection.typeSelected || selection.manufacturer >= manufacturerCount) return;
  const TypeList& list = typeLists[selection.manufacturer];
  for (uint16_t t = 0; t < list.count; ++t) {
    const DeviceType& type = list.types[t];
    if (std::strcmp(type.name, selection.type) == 0) {
      insert_chips(type.family, type.vpp, type.algorithm);
      return;
    }
  }
}

void SimulatedProgrammer::insert_chips(int family, uint16_t vppIndex, uint16_t algorithm) {
  bank_.fill(family, vppIndex, algorithm);
  for (int s = 0; s < socketCount; ++s)
    if (SimChip* c = bank_.chip(s)) c->pins_changed(pins_[s], clock_.now_ns());
}

void SimulatedProgrammer::insert_chip(int socket, std::unique_ptr<SimChip> chip) {
  bank_.insert(socket, std::move(chip));
  if (SimChip* c = bank_.chip(socket)) c->pins_changed(pins_[socket], clock_.now_ns());
}

std::string SimulatedProgrammer::file_name(int socket) const {
  return bank_.family() < 0 ? std::string() : bank_.file_name(socket, bank_.family()) + ".bin";
}

// A chip is told about a change only when a pin it watches (or a supply) changed: between the
// pulses of a pass most writes touch lines that no chip is looking at.
void SimulatedProgrammer::update_sockets() {
  const CardLines& lines = card_.lines();
  const SocketPins common = wiring_.common_pins(lines, floating_);
  const uint64_t now = clock_.now_ns();
  for (int s = 0; s < socketCount; ++s) {
    const SocketPins p = wiring_.socket_pins(common, lines, s);
    SocketPins& old = pins_[s];
    const bool supplies = p.vppPositions != old.vppPositions || p.vccPositions != old.vccPositions ||
                          p.vpp_mv != old.vpp_mv || p.vcc_mv != old.vcc_mv;
    const uint32_t changed = p.high ^ old.high;
    old = p;
    SimChip* c = bank_.chip(s);
    if (c && (supplies || (changed & c->watch_mask()))) c->pins_changed(p, now);
  }
}

void SimulatedProgrammer::port_out(uint16_t port, uint8_t value) {
  clock_.tick_access();
  ++counters_.portWrites;
  lastWasStatusRead_ = false;
  const unsigned offset = uint16_t(port - base_);
  if (offset > 7) return;
  card_.write(offset, value);
  update_sockets();
}

// Several parts driving the bus at once: a low output wins, as it does between TTL and NMOS
// output stages. Lines nobody drives read the floating value.
uint8_t SimulatedProgrammer::read_data_bus() {
  uint32_t driven = 0, low = 0;
  const uint64_t now = clock_.now_ns();
  for (int s = 0; s < socketCount; ++s) {
    SimChip* c = bank_.chip(s);
    if (!c || !c->drives_bus()) continue;
    const PinDrive d = c->drive(pins_[s], now);
    driven |= d.mask;
    low |= d.mask & ~d.high;
  }
  const uint8_t drivenBits = wiring_.data_byte(driven);
  const uint8_t lowBits = wiring_.data_byte(low);
  return uint8_t((floating_ & ~drivenBits) | (drivenBits & ~lowBits));
}

// base+6 bits 4-7: Vcc and Vpp over-current sense (1 = normal) and the two timebases.
uint8_t SimulatedProgrammer::status_inputs() const {
  uint8_t sense = AdapterCard::vccSenseBit | AdapterCard::vppSenseBit;
  for (int s = 0; s < socketCount; ++s) {
    const SimChip* c = bank_.chip(s);
    if (!c || (!c->faults().vppOverCurrent && !c->faults().vccOverCurrent)) continue;
    const SocketPins& p = pins_[s];
    constexpr uint16_t supplyOn_mv = 1'200;
    if (c->faults().vppOverCurrent && p.vpp_mv > supplyOn_mv && (p.vppPositions & c->occupied_positions()))
      sense &= uint8_t(~AdapterCard::vppSenseBit);
    if (c->faults().vccOverCurrent && p.vcc_mv > supplyOn_mv && (p.vccPositions & c->occupied_positions()))
      sense &= uint8_t(~AdapterCard::vccSenseBit);
  }
  return uint8_t(sense | AdapterCard::timebases(clock_.now_ns()));
}

uint8_t SimulatedProgrammer::port_in(uint16_t port) {
  clock_.tick_access();
  ++counters_.portReads;
  const unsigned offset = uint16_t(port - base_);
  const bool previousWasStatus = lastWasStatusRead_;
  lastWasStatusRead_ = false;
  if (offset > 8) return floating_;
  switch (offset) {
    case 0:
      return card_.read(0, card_.data_bus_input() ? read_data_bus() : floating_, 0, floating_);
    case 6: {
      uint8_t v = card_.read(6, 0, status_inputs(), floating_);
      // A poll that would see the same levels again: nothing on the card changes before the
      // next timebase edge, so the clock goes there at once.
      if (previousWasStatus && v == lastStatus_) {
        clock_.jump_to(AdapterCard::next_timebase_edge(clock_.now_ns()));
        ++counters_.timebaseJumps;
        v = card_.read(6, 0, status_inputs(), floating_);
      }
      lastWasStatusRead_ = true;
      lastStatus_ = v;
      return v;
    }
    default:
      return card_.read(offset, 0, 0, floating_);
  }
}
