// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The programming algorithm, without screen or buffer: every gang socket takes each pulse
// together and is read back on its own. Per byte: pulses of one unit until every socket position
// still in play reads the byte back (a position that still reads wrong after 26 pulses is given
// up), then the over-program pulse of the intelligent (3k+3 units) and quick-pulse (k+1) algorithms,
// then the over-current test. The interactive algorithm gives one pulse of 10 units and no
// read-back. EPROM bytes of FFh are skipped: the erased state needs no pulse. PROGRAM and AUTO,
// the simulator's end-to-end tests and the benchmarks all program through this unit.
#include <cstdint>
#include <functional>

#include "adapter/adapter_driver.h"

// What the algorithm needs of the selected type.
struct ProgrammingMethod {
  Family family = Family::f2716;
  Algorithm algorithm = Algorithm::normal50ms;
};

// The bytes of one pass, in the order they are programmed.
class ProgramSource {
 public:
  virtual ~ProgramSource() = default;
  virtual uint32_t count() const = 0;
  // The chip address of the i-th byte (0 <= i < count()).
  virtual uint32_t address(uint32_t i) const = 0;
  // The byte that chip address is to hold.
  virtual uint8_t value(uint32_t chipAddress) const = 0;
};

// The chip addresses first..last in ascending order.
class ProgramRange : public ProgramSource {
 public:
  ProgramRange(uint32_t first, uint32_t last) : first_(first), count_(last >= first ? last - first + 1 : 0) {}
  uint32_t count() const override { return count_; }
  uint32_t address(uint32_t i) const override { return first_ + i; }

 private:
  uint32_t first_;
  uint32_t count_;
};

enum class ByteOutcome {
  programmed,   // go on with the next byte
  overCurrent,  // the card reports Vcc or Vpp over current: the pass ends
  allGivenUp,   // no socket position is left in play: the pass ends
};

struct ProgramPassResult {
  ByteOutcome end = ByteOutcome::programmed;  // programmed: every byte of the source was taken
  uint32_t lastAddress = 0;  // the chip address of the byte the pass ended at (or its last byte)
  uint32_t bytesTaken = 0;   // bytes the pass reached, the last one included
  uint64_t pulses = 0;       // program pulses given
  bool overCurrent() const { return end == ByteOutcome::overCurrent; }
};

// One byte at the chip address already set, with the card in program mode. socketActive holds the
// positions still in play (positions given up are cleared); pulses counts the pulses given.
ByteOutcome program_gang_byte(AdapterDriver& driver, const ProgrammingMethod& method, uint8_t value,
                              bool (&socketActive)[8], uint64_t& pulses);

// The pass: powers the sockets, enters program mode and programs the source's bytes in order,
// ending early on over-current or when every position has been given up. All eight positions
// start in play, whatever the gang size (an empty socket reads back wrong and is given up after
// the first byte's 26 pulses). progress, when given, is told each chip address before its byte.
// The supplies stay on: the caller verifies or resets.
ProgramPassResult program_gang_pass(AdapterDriver& driver, const ProgrammingMethod& method,
                                    const ProgramSource& source, bool (&socketActive)[8],
                                    const std::function<void(uint32_t chipAddress)>& progress = {});
