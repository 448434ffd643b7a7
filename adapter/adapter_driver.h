#pragma once
// The adapter driver: the card's nine ports and the driver's copies of its output registers, the
// timebase waits, the pin routines of the sixteen device families, the identification step. It
// reaches the card only through PortIo, and nothing outside it touches its state.
#include <cstdint>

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

struct DriverState {
  uint16_t family = 0;
  uint16_t vppIndex = 0;
  uint16_t gangIndex = 0;
  uint16_t algorithm = 0;
  uint16_t vccIndex = 0;
  uint8_t gangMask = 0xfe;
  uint8_t pulseUnits = 0;
};

inline constexpr uint8_t socketSelectPatterns[8] = {0xfe, 0xfd, 0xfb, 0xf7, 0xef, 0xdf, 0xbf, 0x7f};
inline constexpr uint8_t gangMasks[8] = {0xfe, 0xfc, 0xf8, 0xf0, 0xe0, 0xc0, 0x80, 0x00};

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
  uint16_t adapter_over_current();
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
  void driver_set_device(uint16_t family, uint16_t vppIndex, uint16_t gangIndex, uint16_t algorithm,
                         uint16_t vccIndex);
  void chip_select_socket(uint16_t socket);
  void chip_power_on();
  void chip_set_address(uint16_t low, uint16_t high);
  void chip_enter_read_mode();
  uint8_t chip_read_byte();
  uint8_t chip_read_socket(uint8_t pattern);
  void chip_enter_program_mode();
  void chip_program_pulse(uint8_t value);
  void select_vpp_for_device();

  // Identification: 0 when the card answers expected after count clock pulses, 1 otherwise.
  uint16_t adapter_identify_step(uint16_t count, uint16_t expected);

  // In demonstration mode there is no card to clock the timebases: the waits return at once.
  void set_skip_waits(bool skip) { skipWaits_ = skip; }

  RegisterImages& images() { return images_; }
  const RegisterImages& images() const { return images_; }
  const DriverState& state() const { return state_; }
  const AdapterPorts& ports() const { return ports_; }
  PortIo& io() { return io_; }

 private:
  void out(int offset, uint8_t value);
  uint8_t in(int offset);
  void wait_edges(uint8_t bit, unsigned periods, uint64_t period_ns);

  PortIo& io_;
  AdapterPorts ports_{};
  RegisterImages images_{};
  DriverState state_{};
  bool skipWaits_ = false;
};

// The eight (clock count, expected answer) steps of the start-up identification.
struct IdentifyStep {
  uint16_t count;
  uint16_t expected;
};
extern const IdentifyStep identifySteps[8];
