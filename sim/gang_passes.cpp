#include "sim/gang_passes.h"

#include <cstddef>

#include "catalogue/catalogue.h"

namespace {
constexpr unsigned maxPulseCount = 26;

void set_address(AdapterDriver& d, uint32_t a) { d.chip_set_address(uint16_t(a & 0xffff), uint16_t(a >> 16)); }
}  // namespace

GangProgramResult gang_program_pass(AdapterDriver& d, const std::vector<uint8_t>& image,
                                    const std::vector<uint32_t>* addresses) {
  GangProgramResult r;
  for (bool& a : r.socketsActive) a = true;
  const DriverState& st = d.state();
  d.chip_power_on();
  d.chip_enter_program_mode();
  const std::size_t count = addresses ? addresses->size() : image.size();
  for (std::size_t i = 0; i < count; ++i) {
    const uint32_t a = addresses ? (*addresses)[i] : uint32_t(i);
    set_address(d, a);
    const uint8_t b = image[a];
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

namespace {
template <typename AddressAt>
std::vector<uint8_t> read_pass(AdapterDriver& d, uint16_t socket, std::size_t count, AddressAt address_at) {
  std::vector<uint8_t> out(count);
  d.chip_select_socket(socket);
  d.chip_power_on();
  d.chip_enter_read_mode();
  for (std::size_t i = 0; i < count; ++i) {
    set_address(d, address_at(i));
    out[i] = d.chip_read_byte();
  }
  d.adapter_reset();
  return out;
}
}  // namespace

std::vector<uint8_t> socket_read_pass(AdapterDriver& d, uint16_t socket, uint32_t size) {
  return read_pass(d, socket, size, [](std::size_t i) { return uint32_t(i); });
}

std::vector<uint8_t> socket_read_at(AdapterDriver& d, uint16_t socket, const std::vector<uint32_t>& addresses) {
  return read_pass(d, socket, addresses.size(), [&](std::size_t i) { return addresses[i]; });
}
