// SPDX-License-Identifier: GPL-3.0-or-later
// Ctrl-C, SIGTERM and SIGHUP arriving while a pass has the programming voltage on the chips: the
// program ends with 128 + the signal, the simulated card is left with both supplies off, and
// "epp.dat" is not written.
#include <gtest/gtest.h>

#include <csignal>

#include "platform/abort.h"
#include "sim_shell_run.h"

namespace {

// Raises the signal's flag, as the handler would, after a given number of port accesses made
// while the card's Vpp supply is at programming level.
class SignalDuringProgramming : public PortIo {
 public:
  SignalDuringProgramming(SimulatedProgrammer& sim, int signal_number, uint64_t accesses)
      : sim_(sim), signal_(signal_number), accesses_(accesses) {}

  void port_out(uint16_t port, uint8_t value) override {
    sim_.port_out(port, value);
    count();
  }
  uint8_t port_in(uint16_t port) override {
    const uint8_t value = sim_.port_in(port);
    count();
    return value;
  }
  void hold_ns(uint64_t duration_ns) override { sim_.hold_ns(duration_ns); }
  uint64_t clock_ns() override { return sim_.clock_ns(); }

  bool fired() const { return fired_; }
  uint16_t vpp_at_signal_mv() const { return vppAtSignal_mv_; }

 private:
  static constexpr uint16_t programmingLevel_mv = 10000;

  void count() {
    if (fired_ || sim_.vpp_mv() < programmingLevel_mv || ++seen_ < accesses_) return;
    fired_ = true;
    vppAtSignal_mv_ = sim_.vpp_mv();
    request_abort(signal_);
  }

  SimulatedProgrammer& sim_;
  int signal_;
  uint64_t accesses_;
  uint64_t seen_ = 0;
  bool fired_ = false;
  uint16_t vppAtSignal_mv_ = 0;
};

TEST(SignalMidPass, SuppliesOffAndNoSelectionFile) {
  // 27C010 in eight sockets, quick-pulse; the file says one socket and the run chooses eight, so
  // a written "epp.dat" would show.
  const std::string selection =
      selection_file("Intel", "27010", "271000", "12.75V", 1, "quick-pulse", "6.25V", "128K");
  const struct {
    int signal_number;
    const char* command;
  } cases[] = {{SIGINT, "P"}, {SIGTERM, "A"}, {SIGHUP, "P"}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.signal_number);
    SimShellRun r(selection, test_image(0x1000));
    SimulatedProgrammer sim(r.options());
    SignalDuringProgramming ports(sim, c.signal_number, 20000);
    r.terminal.keys("58").esc().keys(load_keys("img.bin")).keys(c.command).keys("Y");
    const EprogExit x = r.run(sim, ports);

    ASSERT_TRUE(ports.fired());
    EXPECT_EQ(ports.vpp_at_signal_mv(), 12750);
    EXPECT_EQ(x.status, 128 + c.signal_number);
    EXPECT_EQ(sim.vpp_mv(), 0);
    EXPECT_EQ(sim.vcc_mv(), 0);
    EXPECT_EQ(r.dir.read("epp.dat"), selection);
    EXPECT_FALSE(abort_requested());
    // The pass really was under way: the first bytes are in the chips, the rest still blank.
    ASSERT_NE(sim.chip(7), nullptr);
    EXPECT_EQ(sim.chip(7)->cells()[0], test_image(1)[0]);
    EXPECT_EQ(sim.chip(7)->cells()[0xfff], 0xff);
  }
}

}  // namespace
