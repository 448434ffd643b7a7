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

struct ChipCounters {
  uint64_t pulses = 0;        // program pulses (or write pulses) the part took as such
  uint64_t cellsChanged = 0;  // cells whose contents a pulse or write changed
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
  uint32_t connected_ = 0;
  uint32_t supplyCapable_ = 0;  // positions of the Vpp pin (rated for the programming voltage)
  uint32_t a9Position_ = 0;
  int rolePosition_[int(PinRole::rdyBusy) + 1] = {};
};

// A part of the family with the ratings of a catalogue type (its Vpp and algorithm), or nullptr
// for a family without a model.
std::unique_ptr<SimChip> make_chip(Family family, Vpp vpp, Algorithm algorithm, uint32_t serial,
                                   ChipFaults faults = {});
