#pragma once
// The chip operations' passes at the driver level, without screen or buffer: a programming pass
// into all gang sockets (per byte: pulses with a read-back of all eight socket positions, up to
// 26, the algorithm's over-program pulse, the over-current test) and a read pass of one socket.
// The simulator's end-to-end tests and its benchmark drive the driver through these.
#include <cstdint>
#include <vector>

#include "adapter/adapter_driver.h"

struct GangProgramResult {
  bool overCurrent = false;      // the pass ended on adapter_over_current
  bool socketsActive[8] = {};    // positions still read back at the end
  uint64_t pulses = 0;           // chip_program_pulse calls
};

// Programs image[a] at every chip address a (or only at the given addresses, in their order)
// with the driver's current device. EPROM families skip FFh bytes; the EEPROM families write
// every byte.
GangProgramResult gang_program_pass(AdapterDriver& driver, const std::vector<uint8_t>& image,
                                    const std::vector<uint32_t>* addresses = nullptr);
// Reads chip addresses 0..size) of one socket (0-7), or the given addresses.
std::vector<uint8_t> socket_read_pass(AdapterDriver& driver, uint16_t socket, uint32_t size);
std::vector<uint8_t> socket_read_at(AdapterDriver& driver, uint16_t socket, const std::vector<uint32_t>& addresses);
