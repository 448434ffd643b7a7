// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The adapter driver: the card's nine ports and the driver's copies of its output registers, the
// timebase waits, the pin routines of the sixteen device families, the identification step. It
// reaches the card only through PortIo, and nothing outside it touches its state.
#include <cstdint>

#include "catalogue/device_codes.h"
#include "platform/port_io.h"

struct AdapterPorts {
  uint16_t port[9] = {};  // base+0 .. base+8
};

// The authoritative values of the output registers; write_image puts one on its port.
struct RegisterImages {
  uint8_t dataImage = 0;         // base+0
  uint8_t addressLowImage = 0;   // base+1
  uint8_t addressHighImage = 0;  // base+2
  uint8_t supplyImage = 0;       // base+4
  uint8_t selectImage = 0;       // base+5
  uint8_t routingImage = 0;      // base+6 (low half)
};

// What the driver is told of the selection: the family picks the pin routines, Vpp and Vcc the
// programming supplies, the algorithm the pulse width, gang the sockets that take each pulse.
struct DriverSettings {
  Family family = Family::f2716;
  Vpp vpp = Vpp::v25_0;
  uint16_t gang = 0;  // sockets in the gang, minus one
  Algorithm algorithm = Algorithm::normal50ms;
  Vcc vcc = Vcc::v5_0;
};

struct DriverState {
  DriverSettings device{};
  uint8_t gangMask = 0xfe;
  uint8_t pulseUnits = 0;
};

inline constexpr uint8_t socketSelectPatterns[8] = {0xfe, 0xfd, 0xfb, 0xf7, 0xef, 0xdf, 0xbf, 0x7f};
inline constexpr uint8_t gangMasks[8] = {0xfe, 0xfc, 0xf8, 0xf0, 0xe0, 0xc0, 0x80, 0x00};

// How long the two busy loops of the driver hold the lines. The loops counted down 10 and 50
// passes and were timed by the PCs of their day; on a current CPU they would take nanoseconds (or
// be dropped by the compiler), and neither the data lines nor the supplies would settle. They now
// hold at least what the loops took on the fastest PC that setup knows, an AT at 12 MHz (83 ns a
// clock): one pass of a down-counter in a local variable (decrement in memory, compare, taken
// conditional jump) costs 12 to 20 clocks on a 286, so 10 passes took 10 to 17 us and 50 passes
// 50 to 83 us. Rounded up: 20 us and 100 us.
inline constexpr uint64_t settleHold_ns = 20'000;
inline constexpr uint64_t supplyHold_ns = 100'000;

// The settle and supply holds can be set shorter (EPROG_SETTLE_US, EPROG_SUPPLY_US), down to the
// floor: the shortest holds at which every part on the simulated card still gets every set-up and
// hold time its datasheet asks for (2 us of address, data, CE, OE and Vpp set-up before a program
// pulse, 2 us of data hold after it), counting the 1 us that each port access itself takes. Below
// it a few routines put a strobe on the pins 1 us after the line it must follow.
inline constexpr uint64_t settleHoldFloor_ns = 1'000;
inline constexpr uint64_t supplyHoldFloor_ns = 0;

struct DriverHolds {
  uint64_t settle_ns = settleHold_ns;
  uint64_t supply_ns = supplyHold_ns;
};

// The card's two timebases on base+6: the program timebase (bit 6) has the period that the normal
// algorithms' counts imply (40 periods = 50 ms), the fast timebase (bit 7) the 0.1 ms unit of the
// quick-pulse algorithm.
inline constexpr uint64_t programTimebasePeriod_ns = 1'250'000;
inline constexpr uint64_t fastTimebasePeriod_ns = 100'000;
// A level of a timebase that lasts this long (and at least 800 periods) means that the card is
// not clocking: 800 periods of the program timebase, 10000 of the fast one.
inline constexpr uint64_t timebaseStallLimit_ns = 1'000'000'000;

// Thrown by a timebase wait that sees no edge for far longer than the timebase's period: the card
// is not clocking, so the chips must not stay powered while the program waits forever.
struct TimebaseStalled {};

class AdapterDriver {
 public:
  explicit AdapterDriver(PortIo& io);

  // Ports and register images.
  void adapter_set_ports(uint16_t base);
  void adapter_init();
  void adapter_reset();
  bool adapter_over_current();  // the card senses Vcc or Vpp over current
  void write_image(int registerOffset);  // 0, 1, 2, 4, 5 or 6
  uint8_t read_data_bus();
  uint8_t read_status();
  void set_vcc_level(uint8_t code);
  void set_vpp_level(uint8_t code);
  void delay_settle();
  void delay_supply();

  // Timing.
  void chip_set_pulse_units(uint16_t n);
  void wait_timebase(uint8_t n);
  void wait_program_pulse();

  // Device family routines.
  void driver_set_device(const DriverSettings& settings);
  void chip_select_socket(uint16_t socket);
  void chip_power_on();
  void chip_set_address(uint16_t low, uint16_t high);
  void chip_enter_read_mode();
  uint8_t chip_read_byte();
  uint8_t chip_read_socket(uint8_t pattern);
  void chip_enter_program_mode();
  void chip_program_pulse(uint8_t value);
  void select_vpp_for_device();

  // Identification: true when the card answers expected after count clock pulses.
  bool adapter_identify_step(uint16_t count, uint16_t expected);

  void set_holds(const DriverHolds& holds) { holds_ = holds; }
  const DriverHolds& holds() const { return holds_; }

  // In demonstration mode there is no card to clock the timebases: the waits return at once.
  void set_skip_waits(bool skip) { skipWaits_ = skip; }

  RegisterImages& images() { return images_; }
  const RegisterImages& images() const { return images_; }
  const DriverState& state() const { return state_; }
  const AdapterPorts& ports() const { return ports_; }
  PortIo& io() { return io_; }

 private:
  // Every port access of the driver passes here, so that Ctrl-C or a signal in the middle of a
  // pass unwinds at the next access (ProgramAbort) and the top level can switch the adapter off.
  void out(int offset, uint8_t value);
  uint8_t in(int offset);
  void wait_edges(uint8_t bit, unsigned periods, uint64_t period_ns);
  void wait_level(uint8_t mask, bool high, uint64_t limit_ns);
  uint8_t& image(int registerOffset);
  void set_address_page_27513();

  PortIo& io_;
  AdapterPorts ports_{};
  RegisterImages images_{};
  DriverState state_{};
  bool skipWaits_ = false;
  DriverHolds holds_{};
  // Follows the mode words written to base+3: set while port A of the first 8255 is an input.
  bool dataBusInput_ = false;
};

// The eight (clock count, expected answer) steps of the start-up identification.
struct IdentifyStep {
  uint16_t count;
  uint16_t expected;
};
extern const IdentifyStep identifySteps[8];
