// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// What every simulated chip shares: it sits in a socket, looks at the levels on its pins and
// drives its outputs; it never sees a register of the card. The cells, the faults a socket can
// be given, the damage done by a voltage above a pin's rating, the per-cell pulse need.
#include <cstdint>
#include <memory>
#include <vector>

#include "sim/chip_datasheets.h"
#include "sim/wiring.h"

struct StuckBits {
  uint32_t address = 0;
  uint8_t mask = 0xff;  // the bits that are stuck
  uint8_t value = 0;    // and the levels they are stuck at
};
struct WeakCell {
  uint32_t address = 0;
  uint16_t pulses = 1;
};
struct ChipFaults {
  std::vector<StuckBits> stuck;
  std::vector<uint32_t> neverPrograms;
  std::vector<WeakCell> weak;
  bool vppOverCurrent = false;  // draws too much current from the Vpp supply whenever it reaches the part
  bool vccOverCurrent = false;  // the same on the Vcc supply
};

// The positions a chip drives and the levels it drives them to.
struct PinDrive {
  uint32_t mask = 0;
  uint32_t high = 0;
};

// The datasheet times a part was not given, by kind, and the program pulses it took outside the
// supply windows its datasheet promises a programmed cell in.
enum class TimingCheck : uint8_t {
  addressSetup, dataSetup, ceSetup, oeSetup, vppSetup, vccSetup,
  addressHold, dataHold, oeHold,
  addressAccess, ceAccess, oeAccess,
  programVcc,  // a program pulse (an EEPROM write) at a Vcc outside the programming window
  programVpp,  // a program pulse with Vpp up but outside its tolerance
};
inline constexpr int timingCheckCount = int(TimingCheck::programVpp) + 1;
// The datasheet symbol of a check ("tAS", "tDH", ..., "Vcc", "Vpp").
const char* timing_check_symbol(TimingCheck check);

struct TimingViolations {
  uint64_t count[timingCheckCount] = {};
  uint64_t& operator[](TimingCheck c) { return count[int(c)]; }
  uint64_t operator[](TimingCheck c) const { return count[int(c)]; }
  uint64_t total() const { return times_missed() + supply_windows_missed(); }
  // The set-up, hold and access times alone, which the driver's holds decide.
  uint64_t times_missed() const {
    uint64_t t = 0;
    for (int i = 0; i < int(TimingCheck::programVcc); ++i) t += count[i];
    return t;
  }
  uint64_t supply_windows_missed() const { return count[int(TimingCheck::programVcc)] + count[int(TimingCheck::programVpp)]; }
  TimingViolations& operator+=(const TimingViolations& o) {
    for (int i = 0; i < timingCheckCount; ++i) count[i] += o.count[i];
    return *this;
  }
};

struct ChipCounters {
  uint64_t pulses = 0;        // program pulses (or write pulses) the part took as such
  uint64_t cellsChanged = 0;  // cells whose contents a pulse or write changed
  TimingViolations timing{};
};

class SimChip {
 public:
  SimChip(const ChipDatasheet& sheet, const ChipRatings& ratings, uint32_t serial, ChipFaults faults);
  virtual ~SimChip() = default;

  // The levels on a pin in watch_mask() (or a supply) changed at now_ns.
  virtual void pins_changed(const SocketPins& pins, uint64_t now_ns) = 0;
  // What the part puts on its outputs; only asked while drives_bus() holds.
  virtual PinDrive drive(const SocketPins& pins, uint64_t now_ns) = 0;

  uint32_t watch_mask() const { return watch_; }
  bool drives_bus() const { return drivesBus_; }
  uint32_t occupied_positions() const { return connected_; }

  const ChipDatasheet& datasheet() const { return datasheet_; }
  const ChipTiming& timing() const { return timing_; }
  const ChipRatings& ratings() const { return ratings_; }
  const ChipFaults& faults() const { return faults_; }
  const ChipCounters& counters() const { return counters_; }

  // The cells as stored, without the faults that show on the outputs.
  const std::vector<uint8_t>& cells() const { return cells_; }
  std::vector<uint8_t>& cells() { return cells_; }
  // What the outputs show for a cell: stuck bits and damage included.
  uint8_t output_value(uint32_t address) const;

  bool damaged() const { return damaged_; }
  void set_damaged() { damaged_ = true; }
  bool dirty() const { return dirty_; }
  void clear_dirty() { dirty_ = false; }

  // The positions of the pins with a role (0 when the part has none).
  int position_of(PinRole role) const { return rolePosition_[int(role)]; }

 protected:
  uint32_t address(const SocketPins& p) const {
    const PinTables& t = *tables_;
    return t.addressFrom[0][p.high & 0xff] | t.addressFrom[1][(p.high >> 8) & 0xff] |
           t.addressFrom[2][(p.high >> 16) & 0xff] | t.addressFrom[3][p.high >> 24];
  }
  uint8_t data_in(const SocketPins& p) const;
  PinDrive data_out(uint8_t value) const { return {dataPositions_, tables_->dataTo[value]}; }
  // What the outputs show for the addressed cell, once they are valid: until tACC after the
  // address, tCE after CE and tOE after OE changed, they still show what they showed before.
  PinDrive checked_output(const SocketPins& p, uint64_t now_ns) { return checked_output(p, now_ns, output_value(address(p))); }
  // The same for a value the part puts out in place of the cell's (an EEPROM's DATA polling).
  PinDrive checked_output(const SocketPins& p, uint64_t now_ns, uint8_t value);
  // True (and counted) when a supply is outside the window its datasheet programs in.
  bool outside(uint16_t mv, uint16_t min_mv, uint16_t max_mv, TimingCheck check) {
    if (mv >= min_mv && mv <= max_mv) return false;
    ++counters_.timing[check];
    return true;
  }
  // True (and counted) when the lines in mask changed less than figure_ns before now_ns.
  bool too_soon(const SocketPins& p, uint32_t mask, uint64_t now_ns, uint32_t figure_ns, TimingCheck check) {
    if (!p.times.changed_within(mask, now_ns, figure_ns)) return false;
    ++counters_.timing[check];
    return true;
  }
  uint32_t address_positions() const { return addressPositions_; }
  uint32_t data_positions() const { return dataPositions_; }
  // True when a supply or its routing changed since the last call; a pin above its rating then
  // ruins the part.
  bool supplies_changed(const SocketPins& p) {
    if (p.same_supplies(checkedSupplies_)) return false;
    check_supplied_pins(p);
    return true;
  }
  unsigned pulses_needed(uint32_t address) const;
  bool never_programs(uint32_t address) const;
  void store(uint32_t address, uint8_t value);

  const ChipDatasheet& datasheet_;
  const ChipTiming& timing_;
  ChipRatings ratings_;
  uint32_t serial_;
  ChipFaults faults_;
  ChipCounters counters_{};
  std::vector<uint8_t> cells_;
  uint32_t watch_ = ~0u;
  bool drivesBus_ = false;
  bool damaged_ = false;
  bool dirty_ = false;

 private:
  void check_supplied_pins(const SocketPins& p);

  // Nothing is supplied before the first look, so that the first call always checks.
  SocketPins checkedSupplies_{0, 0, 0, 0xffff, 0xffff};
  // Position levels to address and data, and data to positions: kept apart from the state that
  // every pin change reads, so that eight chips' state stays in the cache.
  struct PinTables {
    uint32_t addressFrom[4][256] = {};
    uint8_t dataFrom[4][256] = {};
    uint32_t dataTo[256] = {};
  };
  std::unique_ptr<PinTables> tables_ = std::make_unique<PinTables>();
  uint32_t dataPositions_ = 0;
  uint32_t addressPositions_ = 0;
  uint32_t readCeMask_ = 0, readOeMask_ = 0;  // the pins whose change starts tCE and tOE
  uint8_t lastOutput_ = 0xff;
  uint32_t connected_ = 0;
  uint32_t supplyCapable_ = 0;  // positions of the Vpp pin (rated for the programming voltage)
  uint32_t a9Position_ = 0;
  int rolePosition_[int(PinRole::rdyBusy) + 1] = {};
};

// A part of the family with the ratings of a catalogue type (its Vpp and algorithm, and for an
// EEPROM whether it is a fast-write part), or nullptr for a family without a model.
std::unique_ptr<SimChip> make_chip(Family family, Vpp vpp, Algorithm algorithm, uint32_t serial,
                                   ChipFaults faults = {}, bool fastWrite = false);
