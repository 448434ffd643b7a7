// SPDX-License-Identifier: GPL-3.0-or-later
#include "sim/simulated_programmer.h"

namespace {
SimConfig load_config(const SimOptions& options, std::vector<std::string>& messages) {
  // The folder itself is made (or found unwritable) by the socket bank.
  if (options.dir.empty()) return {};
  return read_sim_config_file(options.dir + "/sockets.conf", messages);
}
}  // namespace

SimulatedProgrammer::SimulatedProgrammer(const SimOptions& options)
    : clock_(options.speed),
      config_(load_config(options, messages_)),
      bank_(options.dir, config_, messages_),
      base_(options.ioBase),
      floating_(config_.hasFloatingValue ? config_.floatingValue : options.floatingValue) {
  common_ = wiring_.common_pins(lines_, floating_);
  for (int s = 0; s < socketCount; ++s) views_[s] = {&history_, wiring_.select_positions(), uint8_t(1u << s)};
}

SimulatedProgrammer::~SimulatedProgrammer() = default;

void SimulatedProgrammer::place_chips(const DeviceType& type) {
  insert_chips(type.family, type.vpp, type.algorithm, family_is_eeprom(type.family) && type_names_fast_write_part(type.name));
}

void SimulatedProgrammer::insert_chips(Family family, Vpp vpp, Algorithm algorithm, bool fastWrite) {
  bank_.fill(family, vpp, algorithm, fastWrite);
  chips_inserted();
}

void SimulatedProgrammer::insert_chip(int socket, std::unique_ptr<SimChip> chip) {
  bank_.insert(socket, std::move(chip));
  chips_inserted();
}

std::string SimulatedProgrammer::file_name(int socket) const {
  return bank_.family() < 0 ? std::string() : bank_.file_name(socket, bank_.family()) + ".bin";
}

// A chip is told about a change only when a pin it watches (or a supply) changed: between the
// pulses of a pass most writes touch lines that no chip is looking at.
void SimulatedProgrammer::update_sockets(unsigned offset) {
  const CardLines& lines = card_.lines();
  const uint32_t supplied = common_.vppPositions | common_.vccPositions;
  uint32_t changed = 0;
  uint8_t selectChanged = 0;
  bool supplies = false;
  // A write of a data, address or logic-line latch moves only its own positions (minus any that a
  // routing switch gives to a supply); the others may change anything and are worked out whole.
  switch (offset) {
    case 0:
      if (lines.dataDriven) changed = (wiring_.data_levels(lines.data) ^ wiring_.data_levels(lines_.data)) & ~supplied;
      lines_.data = lines.data;
      break;
    case 1:
      changed = wiring_.address_low_levels(lines.addressLow) ^ wiring_.address_low_levels(lines_.addressLow);
      lines_.addressLow = lines.addressLow;
      break;
    case 2:
      changed = (wiring_.address_high_levels(lines.addressHigh) ^ wiring_.address_high_levels(lines_.addressHigh)) & ~supplied;
      lines_.addressHigh = lines.addressHigh;
      break;
    case 4:
      if (lines.vpp_mv == lines_.vpp_mv && lines.vcc_mv == lines_.vcc_mv) {
        changed = (wiring_.supply_line_levels(lines.supplyLines) ^ wiring_.supply_line_levels(lines_.supplyLines)) & ~supplied;
        lines_.supplyLines = lines.supplyLines;
        break;
      }
      [[fallthrough]];
    default: {
      // Chips keep their cells without power: when Vcc goes off after a pass, what it wrote is
      // saved, so that a run ended by a signal loses nothing that was programmed.
      if (lines.vcc_mv < lines_.vcc_mv && lines.vcc_mv < vccOperating_mv) bank_.save();
      SocketPins common = wiring_.common_pins(lines, floating_);
      supplies = !common.same_supplies(common_);
      changed = common.high ^ common_.high;
      selectChanged = uint8_t(lines.select ^ lines_.select);
      common.high = common_.high;  // the change is applied below, with the other cases'
      common_ = common;
      lines_ = lines;
      break;
    }
    case 5:
      selectChanged = uint8_t(lines.select ^ lines_.select);
      lines_.select = lines.select;
      break;
  }
  common_.high ^= changed;
  if (changed | selectChanged) history_.record(clock_.now_ns(), changed, common_.high, selectChanged, lines_.select);
  if (supplies || (selectChanged & occupied_) || (changed & anyWatch_)) notify_chips(changed, selectChanged, supplies);
}

void SimulatedProgrammer::notify_chips(uint32_t changed, uint8_t selectChanged, bool supplies) {
  // Every chip watches its select line, so a socket whose select line changed is told.
  uint32_t notify = supplies ? occupied_ : (selectChanged & occupied_);
  if (changed & anyWatch_)
    for (int s = 0; s < socketCount; ++s) notify |= uint32_t((changed & watch_[s]) != 0) << s;
  const uint64_t now = clock_.now_ns();
  bool watchChanged = false;
  for (uint32_t n = notify; n; n &= n - 1) {
    const int s = __builtin_ctz(n);
    chips_[s]->pins_changed(pins(s), now);
    const uint32_t w = chips_[s]->watch_mask();
    watchChanged |= w != watch_[s];
    watch_[s] = w;
  }
  if (!watchChanged) return;
  anyWatch_ = 0;
  for (uint32_t w : watch_) anyWatch_ |= w;
}

void SimulatedProgrammer::chips_inserted() {
  anyWatch_ = 0;
  occupied_ = 0;
  overCurrentFaults_ = 0;
  for (int s = 0; s < socketCount; ++s) {
    chips_[s] = bank_.chip(s);
    watch_[s] = 0;
    if (!chips_[s]) continue;
    occupied_ |= 1u << s;
    if (chips_[s]->faults().vppOverCurrent || chips_[s]->faults().vccOverCurrent) overCurrentFaults_ |= 1u << s;
    chips_[s]->pins_changed(pins(s), clock_.now_ns());
    watch_[s] = chips_[s]->watch_mask();
    anyWatch_ |= watch_[s];
  }
}

TimingViolations SimulatedProgrammer::timing_violations() const {
  TimingViolations sum;
  for (const SimChip* c : chips_)
    if (c) sum += c->counters().timing;
  return sum;
}

void SimulatedProgrammer::port_out(uint16_t port, uint8_t value) {
  clock_.tick_access();
  ++counters_.portWrites;
  sameStatusReads_ = 0;
  const unsigned offset = uint16_t(port - base_);
  if (offset > 7) return;
  card_.write(offset, value);
  update_sockets(offset);
}

// Several parts driving the bus at once: a low output wins, as it does between TTL and NMOS
// output stages. Lines nobody drives read the floating value.
uint8_t SimulatedProgrammer::read_data_bus() {
  uint32_t driven = 0, low = 0;
  const uint64_t now = clock_.now_ns();
  for (int s = 0; s < socketCount; ++s) {
    SimChip* c = chips_[s];
    if (!c || !c->drives_bus()) continue;
    const PinDrive d = c->drive(pins(s), now);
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
  for (uint32_t f = overCurrentFaults_; f; f &= f - 1) {
    const SimChip* c = chips_[__builtin_ctz(f)];
    const SocketPins& p = common_;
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
  const unsigned sameBefore = sameStatusReads_;
  sameStatusReads_ = 0;
  if (offset > 8) return floating_;
  switch (offset) {
    case 0:
      return card_.read(0, card_.data_bus_input() ? read_data_bus() : floating_, 0, floating_);
    case 6: {
      uint8_t v = card_.read(6, 0, status_inputs(), floating_);
      // The third poll in a row that would see the same levels: the driver is waiting for an
      // edge, and nothing on the card changes before the next one, so the clock goes there at
      // once. Two same reads are not enough: a wait that ends on a high level is followed by one
      // that starts by looking for high, and that read must see the level as it is.
      if (sameBefore >= 2 && v == lastStatus_) {
        clock_.jump_to(AdapterCard::next_timebase_edge(clock_.now_ns()));
        ++counters_.timebaseJumps;
        v = card_.read(6, 0, status_inputs(), floating_);
      }
      sameStatusReads_ = sameBefore > 0 && v == lastStatus_ ? sameBefore + 1 : 1;
      lastStatus_ = v;
      return v;
    }
    default:
      return card_.read(offset, 0, 0, floating_);
  }
}
