// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The names of the catalogue's indices: pin-out family, programming voltage, algorithm and
// programming Vcc. The values are the indices the tables, the status panel texts, "epp.dat" and
// the driver use, so they never change.
#include <cstdint>

// "spare11" and "spare12" share the text "spare"; f27513 and f271024 belong to no catalogue type.
enum class Family : uint16_t {
  f2716, f2732, f2764, f27128, f27256, f27512, f27513, f27916,
  f271000, f27301, f271024, spare11, spare12, f2816A, f2817A, f2864A,
};

enum class Vpp : uint16_t { v25_0, v21_0, v13_0, v12_75, v12_5, v5_0 };

enum class Algorithm : uint16_t { normal50ms, normal10ms, normal5ms, intelligent, interactive, quickPulse };

enum class Vcc : uint16_t { v5_0, v6_0, v6_25 };

// What every family reads in a cell that holds no charge: an erased EPROM, a cleared EEPROM.
constexpr uint8_t erasedByte = 0xff;

// The table index of a code.
template <typename Code>
constexpr uint16_t index_of(Code code) {
  return static_cast<uint16_t>(code);
}
