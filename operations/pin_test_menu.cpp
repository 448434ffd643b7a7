// SPDX-License-Identifier: GPL-3.0-or-later
// Each sequence leaves the lines it changed at their idle levels with the Vpp supply off; the Vcc
// tests (pins 26, 28 and 32) leave Vcc on, as the next measurement usually wants it.
#include "operations/pin_test_menu.h"

#include "adapter/card_registers.h"
#include "adapter/image_bits.h"
#include "platform/key_codes.h"

namespace {
// Supply codes the sequences step through (Vpp: 0 = 5 V, 1-5 = 12.5 to 25 V; Vcc: 0-2 = 5.0 to
// 6.25 V).
constexpr uint8_t vpp12_5V = 1;
constexpr uint8_t vcc6V = 1;
constexpr uint8_t vcc6_25V = 2;

struct PinTest {
  AdapterDriver& driver;
  Console& console;

  RegisterImages& images() { return driver.images(); }
  void key() { console.wait_any_key(); }
  void vpp(uint8_t code) { driver.set_vpp_level(code); }
  void vcc(uint8_t code) { driver.set_vcc_level(code); }
  void write(uint8_t& image, int registerOffset, uint8_t mask, bool on) {
    assign_bits(image, mask, on);
    driver.write_image(registerOffset);
  }
  void supply(uint8_t mask, bool on) { write(images().supplyImage, reg::supply, mask, on); }
  void routing(uint8_t mask, bool on) { write(images().routingImage, reg::routing, mask, on); }
  void address_high(uint8_t mask, bool on) { write(images().addressHighImage, reg::addressHigh, mask, on); }

  // T1: the Vpp supply output.
  void vpp_supply() {
    vpp(vppOff);
    key();
    vpp(vpp5V);
    key();
    vpp(vppOff);
  }

  // T2 and T8: a logic line of base+4 (pin 29 bit 0, pin 31 bit 2).
  void logic_line(uint8_t mask) {
    supply(mask, false);
    key();
    supply(mask, true);
    key();
    supply(mask, false);
  }

  // T3: pin 1, its logic line (base+2 bit 7) and the Vpp supply routed to it at every level.
  void pin_1() {
    routing(vppToPin1, true);
    vpp(vpp5V);
    address_high(pin1Line, false);
    key();
    address_high(pin1Line, true);
    key();
    routing(vppToPin1, false);
    key();
    for (uint8_t code = vpp12_5V; code <= 5; ++code) {
      vpp(code);
      key();
    }
    address_high(pin1Line, false);
    routing(vppToPin1, true);
    vpp(vppOff);
  }

  // T4 and T5: pin 22 or 23, its logic line and the Vpp supply routed to it at 12.5 V.
  void vpp_routed_pin(uint8_t routingMask, uint8_t& lineImage, int lineRegister, uint8_t lineMask) {
    routing(routingMask, true);
    vpp(vpp12_5V);
    write(lineImage, lineRegister, lineMask, false);
    key();
    write(lineImage, lineRegister, lineMask, true);
    key();
    routing(routingMask, false);
    key();
    routing(routingMask, true);
    write(lineImage, lineRegister, lineMask, false);
    vpp(vppOff);
  }

  // T6: pin 26, its logic line (base+2 bit 5) and the Vcc supply routed to it at 6.0 V.
  void pin_26() {
    routing(vccToPin26, false);
    vcc(vcc6V);
    address_high(pin26Line, false);
    key();
    address_high(pin26Line, true);
    key();
    routing(vccToPin26, true);
    key();
    address_high(pin26Line, false);
    routing(vccToPin26, false);
    vpp(vppOff);
  }

  // T7: the Vcc supply output; switched off without the supply time.
  void vcc_supply() {
    supply(vccLevelBits, true);
    key();
    vcc(vcc5V);
    key();
    vcc(vcc6V);
    key();
    vcc(vcc6_25V);
    key();
    vpp(vppOff);
  }
};

struct PinItem {
  const char* menuLine;
  const char* label;
};

constexpr PinItem pinItems[9] = {
    {"1. pin 30", "pin 30 =(0-1.2)/5"},          {"2. pin 29", "pin 29 =0/(3-5)"},
    {"3. pin 1", "pin 1 =0/(2.5-4.5)/5"},        {"4. pin 22", "pin 22 =0/(2.5-4.5)/12.5 "},
    {"5. pin 23", "pin 23 =0/(2.5-4.5)/12.5 "},  {"6. pin 26", "pin 26 =0/(2.5-4.5)/6 "},
    {"7. pin 28", "pin 28 =(0-1.2)/5/6/6.25 "},  {"8. pin 31", "pin 31 =0/(3-5)"},
    {"9. pin 32", "pin 32 =(0-1.2)/5/6/6.25 "},
};

void run_item(PinTest& test, Console& console, int item) {
  console.put_text(pinItems[item].label);
  RegisterImages& images = test.images();
  switch (item) {
    case 0: test.vpp_supply(); break;
    case 1: test.logic_line(readStrobe27301); break;
    case 2:
      console.set_cursor(18, 42);
      console.put_text("       12.5/12.75/13.0/21/25");
      test.pin_1();
      break;
    case 3: test.vpp_routed_pin(vppToPin22, images.supplyImage, reg::supply, readStrobe); break;
    case 4: test.vpp_routed_pin(vppToPin23, images.addressHighImage, reg::addressHigh, pin23Line); break;
    case 5: test.pin_26(); break;
    case 6:
    case 8: test.vcc_supply(); break;
    case 7: test.logic_line(programStrobe); break;
  }
}
}  // namespace

void pin_test_menu(Console& console, AdapterDriver& driver) {
  PinTest test{driver, console};
  console.open_panel(" TESTING :");
  for (int i = 0; i < 9; ++i) {
    console.set_cursor(7 + i, 41);
    console.put_text(pinItems[i].menuLine);
  }
  console.set_cursor(19, 41);
  console.put_text("  <SPACE> step by step testing.");
  console.set_cursor(20, 41);
  console.put_text("  <ESC> back to main menu.");
  for (;;) {
    console.clear_window(17, 41, 18, 78);
    console.set_cursor(21, 41);
    console.put_text("  SELECT NUMBER ?");
    int key = console.read_menu_key();
    if (key == keyEsc) break;
    console.put_char(static_cast<uint8_t>(key));
    console.set_cursor(17, 42);
    key = Console::fold_upper(key);
    if (key >= '1' && key <= '9') run_item(test, console, key - '1');
  }
  driver.adapter_reset();
  console.clear_window(4, 40, 23, 79);
}
