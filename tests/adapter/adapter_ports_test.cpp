// SPDX-License-Identifier: GPL-3.0-or-later
#include <gtest/gtest.h>

#include "adapter/family_table.h"
#include "platform/abort.h"
#include "support/port_script.h"

namespace {
// Drives AdapterDriver through a recording port double and checks the accesses it logs, the state
// it keeps and the values it returns. A typical test selects a device or presets the driver's
// image bytes, calls one routine and compares the log. The images are the driver's own copies of
// the output registers, so presetting them chooses the starting levels without a port access. One
// test compares routine pointers in the family table instead, and the last one interrupts a pass
// through the abort request.
TEST(AdapterPorts, InitGivesBothModeWordsAndTheResetState) {
  RecordingPorts ports;
  AdapterDriver driver(ports);
  driver.adapter_set_ports(testBase);
  EXPECT_TRUE(ports.log().empty());
  driver.adapter_init();
  expect_sequence(ports.log_text(), expand({"put 3 80", "put 7 88", "put 3 80", "write 0 00", "write 1 00",
                                            "write 2 00", "write 4 fa", "write 6 0f"}));
  // The sequence above has no access to base+5, and last_write answers -1 for such a port.
  EXPECT_EQ(ports.last_write(testBase + 5), -1);
}

TEST(AdapterPorts, ResetLeavesTheSelectLinesAlone) {
  RecordedDriver r;
  r.driver.images().selectImage = 0xfb;
  r.driver.images().supplyImage = 0x05;
  r.driver.images().routingImage = 0x00;
  r.driver.adapter_reset();
  expect_sequence(r.ports.log_text(), reset_sequence());
  EXPECT_EQ(r.driver.images().selectImage, 0xfb);
}

TEST(AdapterPorts, SupplyLevelsChangeOnlyTheirOwnBits) {
  RecordedDriver r;
  r.driver.set_vpp_level(1);
  r.driver.set_vcc_level(0);
  // Bits 3 to 5 hold the Vpp code and bits 6 and 7 the Vcc code: Vpp 1 turns FAh into CAh, then
  // Vcc 0 makes it 0Ah.
  expect_sequence(r.ports.log_text(), expand({"level ca", "level 0a"}));
  r.driver.images().supplyImage = 0xfa;
  r.ports.clear_log();
  r.driver.set_vcc_level(0);
  expect_sequence(r.ports.log_text(), expand({"level 3a"}));
}

TEST(AdapterPorts, OverCurrentNeedsBothSenseBitsHigh) {
  struct Case {
    uint8_t status;
    bool overCurrent;
  };
  // Only bits 4 and 5 count: the answer is false when both are high (3Fh) and true when either is
  // low (20h, CFh).
  for (const Case c : {Case{0x30, false}, Case{0xf0, false}, Case{0x3f, false}, Case{0x20, true}, Case{0x10, true},
                       Case{0xcf, true}, Case{0x00, true}}) {
    RecordedDriver r;
    r.ports.queue_reads(testBase + 6, {c.status});
    EXPECT_EQ(r.driver.adapter_over_current(), c.overCurrent) << std::hex << int(c.status);
    // Read at once, without a settle time.
    char read[3];
    std::snprintf(read, sizeof read, "%x", c.status);
    // The temporary string lives until this whole statement ends, so the pointer from c_str()
    // stays valid while expand reads it.
    expect_sequence(r.ports.log_text(), expand({(std::string("in 6 ") + read).c_str()}));
  }
}

TEST(AdapterPorts, PortsFollowTheBase) {
  RecordingPorts ports;
  AdapterDriver driver(ports);
  driver.adapter_set_ports(0x2e0);
  for (int i = 0; i < 9; ++i) EXPECT_EQ(driver.ports().port[i], 0x2e0 + i);
  driver.adapter_identify_step(1, 0xb);
  EXPECT_EQ(ports.log().back().port, 0x2e8);
}

TEST(DriverState, SelectionIsStoredWithItsGangMask) {
  RecordedDriver r;
  r.driver.driver_set_device({Family::f27301, Vpp::v12_75, 7, Algorithm::quickPulse, Vcc::v6_25});
  EXPECT_TRUE(r.ports.log().empty());
  const DriverState& s = r.driver.state();
  EXPECT_EQ(s.device.family, Family::f27301);
  EXPECT_EQ(s.device.vpp, Vpp::v12_75);
  EXPECT_EQ(s.device.gang, 7);
  EXPECT_EQ(s.device.algorithm, Algorithm::quickPulse);
  EXPECT_EQ(s.device.vcc, Vcc::v6_25);
  // Gang number 7 clears all eight mask bits; the default selection below clears bit 0 alone.
  EXPECT_EQ(s.gangMask, 0x00);
  r.driver.driver_set_device({});
  EXPECT_EQ(r.driver.state().gangMask, 0xfe);
  r.driver.chip_select_socket(5);
  EXPECT_EQ(r.driver.images().selectImage, 0xdf);
  EXPECT_TRUE(r.ports.log().empty());
}

TEST(ProgrammingLevels, VppAndVccCodesByIndex) {
  struct Case {
    uint16_t vppIndex;
    uint8_t vppCode;
  };
  // The code is 5 minus the index and stops at 0, so index 9 gives 0 as well.
  for (const Case c : {Case{0, 5}, Case{1, 4}, Case{2, 3}, Case{3, 2}, Case{4, 1}, Case{5, 0}, Case{9, 0}}) {
    RecordedDriver r;
    r.driver.driver_set_device({.vpp = Vpp(c.vppIndex)});
    r.driver.select_vpp_for_device();
    EXPECT_EQ((r.driver.images().supplyImage >> 3) & 7, c.vppCode) << "vpp index " << c.vppIndex;
    // C7h leaves out the Vpp code; the other bits must still be those of FAh, which are C2h.
    EXPECT_EQ(r.driver.images().supplyImage & 0xc7, 0xc2);
  }
  for (const uint16_t vccIndex : {0, 1, 2, 3, 7}) {
    RecordedDriver r;
    r.driver.driver_set_device({.family = Family::f2816A, .vpp = Vpp::v5_0, .vcc = Vcc(vccIndex)});
    r.driver.chip_enter_program_mode();
    EXPECT_EQ(r.ports.writes_to(testBase + 4).front() >> 6, vccIndex < 2 ? vccIndex : 2);
  }
}

TEST(DispatchTable, TwinFamiliesShareEveryRoutine) {
  auto same = [](int a, int b) {
    const FamilyRoutines& x = familyRoutines[a];
    const FamilyRoutines& y = familyRoutines[b];
    return x.setAddress == y.setAddress && x.readMode == y.readMode && x.readByte == y.readByte &&
           x.verifyRead == y.verifyRead && x.programMode == y.programMode && x.programPulse == y.programPulse;
  };
  for (const int twin : {7, 10, 12}) EXPECT_TRUE(same(0, twin));
  EXPECT_TRUE(same(1, 5));
  EXPECT_TRUE(same(2, 3));
  EXPECT_TRUE(same(14, 15));
  // A pair that must differ shows that the comparison can fail.
  EXPECT_FALSE(same(0, 13));
}

TEST(ReadPass, LinesAfterReadsAndVerifies) {
  RecordedDriver r;
  r.driver.driver_set_device({.family = Family::f2764});
  r.driver.chip_select_socket(4);
  r.driver.chip_enter_read_mode();
  r.driver.chip_set_address(0x0abc, 0);
  EXPECT_EQ(r.driver.chip_read_byte(), dataBusAnswer);
  EXPECT_EQ(r.ports.last_write(testBase + 5), 0xff);
  r.ports.clear_log();
  EXPECT_EQ(r.driver.chip_read_socket(0xfe), dataBusAnswer);
  const auto log = r.ports.log_text(false);
  const std::vector<std::string> tail(log.end() - 3, log.end());
  // An 8255 clears its output latches on a mode word, so address 0ABCh must be written again after
  // the 80h.
  EXPECT_EQ(tail, (std::vector<std::string>{"out 283 80", "out 281 bc", "out 282 0a"}));
}

// Ctrl-C during a pass: the next port access unwinds, and the reset afterwards goes through.
TEST(Abort, SignalInTheMiddleOfAPassUnwindsAtTheNextAccess) {
  RecordedDriver r;
  int reads = 0;
  r.ports.set_read_script([&](uint16_t, uint64_t) -> uint8_t {
    // Read 50 still returns its value; the next access throws before it reaches this script, so
    // the count stays at 50.
    if (++reads == 50) request_abort(2);
    return reads % 2 ? statusHigh : statusLow;
  });
  r.driver.driver_set_device({.family = Family::f2764});
  try {
    r.driver.chip_power_on();
    ADD_FAILURE() << "no abort";
  } catch (const ProgramAbort& abort) {
    EXPECT_EQ(abort.signal_number, 2);
  }
  EXPECT_EQ(reads, 50);
  // The reset accesses ports too, so the request has to be cleared first.
  clear_abort();
  r.ports.clear_log();
  r.driver.adapter_reset();
  EXPECT_EQ(r.ports.last_write(testBase + 4), 0xfa);
}
}  // namespace
