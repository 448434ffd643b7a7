#include "sim/gang_passes.h"

#include "catalogue/catalogue.h"

namespace {
constexpr unsigned maxPulseCount = 26;

void set_address(AdapterDriver& d, uint32_t a) { d.chip_set_address(uint16_t(a & 0xffff), uint16_t(a >> 16)); }
}  // namespace

GangProgramResult gang_program_pass(AdapterDriver& d, const std::vector<uint8_t>& data) {
  GangProgramResult r;
  for (bool& a : r.socketsActive) a = true;
  const DriverState& st = d.state();
  d.chip_power_on();
  d.chip_enter_program_mode();
  for (uint32_t a = 0; a < data.size(); ++a) {
    set_address(d, a);
    const uint8_t b = data[a];
    if (!family_is_eeprom(st.family) && b == 0xff) continue;
    if (st.algorithm == algorithmInteractive) {
      d.chip_set_pulse_units(10);
      d.chip_program_pulse(b);
      ++r.pulses;
      continue;
    }
    unsigned k = 0;
    for (bool again = true; again;) {
      d.chip_set_pulse_units(1);
      d.chip_program_pulse(b);
      ++r.pulses;
      again = false;
      for (int p = 0; p < 8 && !again; ++p) {
        if (!r.socketsActive[p]) continue;
        if (d.chip_read_socket(socketSelectPatterns[p]) == b) continue;
        if (k + 1 < maxPulseCount) {
          ++k;
          again = true;
        } else {
          r.socketsActive[p] = false;
        }
      }
    }
    if (st.algorithm == algorithmIntelligent || st.algorithm == algorithmQuickPulse) {
      d.chip_set_pulse_units(uint16_t(st.algorithm == algorithmIntelligent ? 3 * k + 3 : k + 1));
      d.chip_program_pulse(b);
      ++r.pulses;
    }
    if (d.adapter_over_current() == 255) {
      r.overCurrent = true;
      break;
    }
    bool any = false;
    for (bool active : r.socketsActive) any = any || active;
    if (!any) break;
  }
  d.adapter_reset();
  return r;
}

std::vector<uint8_t> socket_read_pass(AdapterDriver& d, uint16_t socket, uint32_t size) {
  std::vector<uint8_t> out(size);
  d.chip_select_socket(socket);
  d.chip_power_on();
  d.chip_enter_read_mode();
  for (uint32_t a = 0; a < size; ++a) {
    set_address(d, a);
    out[a] = d.chip_read_byte();
  }
  d.adapter_reset();
  return out;
}
