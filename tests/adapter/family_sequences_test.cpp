// SPDX-License-Identifier: GPL-3.0-or-later
// The exact port accesses of every variant of every family operation, each from the state that
// adapter_init leaves (supply FAh, routing 0Fh, buses 00h) unless the case says otherwise.
#include <functional>

#include "support/port_script.h"

namespace {
using enum Family;

// Checks the port traffic of the chip operations against tables, one entry for each variant. An
// entry names a family and an algorithm, an operation to run, the log lines it must produce and,
// where needed, a preparation step. The single parameterised test selects the device and socket 0,
// runs the preparation, empties the log, runs the operation and compares the whole log in order.
// The tables write expected accesses in a shorthand that expand turns into log lines, and small
// factories and lambdas supply the operations. An access that is added, dropped or moved in a
// driver routine therefore shows up here.
struct SequenceCase {
  // More than a label: a name that starts with "program mode" makes the test select 25 V instead
  // of 21 V. Renaming such a case changes the Vpp code in its log.
  const char* name;
  Family family;
  // Part of what is tested, since the algorithm alone can change the accesses: 27256 strobes
  // base+5 after an address with normal50ms and does not with interactive.
  Algorithm algorithm;
  // Returns nothing, so a byte that a read operation delivers is dropped here; only the accesses
  // are compared.
  std::function<void(AdapterDriver&)> run;
  std::vector<std::string> expected;
  // Empty by default, which the test checks before calling it, because calling an empty
  // std::function throws.
  std::function<void(AdapterDriver&)> before = {};
};

// GoogleTest finds this overload by argument-dependent lookup, so it must stay in the namespace of
// SequenceCase. Without it a failure would not show the case by its name.
void PrintTo(const SequenceCase& c, std::ostream* os) { *os << c.name; }

struct FamilySequence : ::testing::TestWithParam<SequenceCase> {};

TEST_P(FamilySequence, PortAccessesInOrder) {
  const SequenceCase& c = GetParam();
  RecordedDriver r;
  // Vpp 21 V (code 4) for the pulses, 25 V (code 5) where program mode raises it, Vcc 6.0 V.
  const bool programMode = std::string(c.name).rfind("program mode", 0) == 0;
  // Gang number 2 means three sockets, mask F8h, which the pulse cases put on base+5; the 2716
  // uses the complement, 07h. The Vpp code shows in bits 3 to 5 of the base+4 values: E2h holds
  // code 4 for 21 V and 6Ah holds code 5 for 25 V.
  r.driver.driver_set_device({c.family, programMode ? Vpp::v25_0 : Vpp::v21_0, 2, c.algorithm, Vcc::v6_0});
  r.driver.chip_select_socket(0);
  // Runs after the selection, so that it can choose another socket or overwrite the images, and
  // before clear_log, so that its own accesses, such as those of chip_enter_read_mode, stay out of
  // the comparison.
  if (c.before) c.before(r.driver);
  r.ports.clear_log();
  c.run(r.driver);
  expect_sequence(r.ports.log_text(), c.expected);
}

// The address comes as two 16-bit words, so 10000h is (0, 1). The lambda captures copies, because
// it runs long after this factory has returned.
auto setAddress(uint16_t low, uint16_t high) {
  return [=](AdapterDriver& d) { d.chip_set_address(low, high); };
}
// The pattern is the base+5 value for the read, with a 0 for the chosen socket: FDh stands for
// socket 1.
auto readSocket(uint8_t pattern) {
  return [=](AdapterDriver& d) { d.chip_read_socket(pattern); };
}
auto programPulse = [](AdapterDriver& d) { d.chip_program_pulse(0xa5); };
auto readMode = [](AdapterDriver& d) { d.chip_enter_read_mode(); };
auto readByte = [](AdapterDriver& d) { d.chip_read_byte(); };
auto programMode = [](AdapterDriver& d) { d.chip_enter_program_mode(); };
// Sets the images without a port access. A verify read writes them out as they are, so even the
// 2716 shows 12h on base+2, where chip_set_address would have inverted bit 14 and written 52h.
auto addressAt1234 = [](AdapterDriver& d) {
  d.images().addressLowImage = 0x34;
  d.images().addressHighImage = 0x12;
};

// Only the routing write differs between families: 0Fh keeps bit 3 set and 07h clears it. The
// reset sequence, from "put 3 80" to the first "write 6 0f", sits in the middle. The Vcc code in
// the top two bits stays at 3 (C2h, FAh) until the routing is in place; then 3Ah brings it to 0,
// and the last wait follows that change.
std::vector<std::string> power_on(const char* routing) {
  return expand({"level c2", "level fa", "level fa", "wait 200", "put 3 80", "write 0 00", "write 1 00",
                 "write 2 00", "write 4 fa", "write 6 0f", "write 4 fa", "put 5 ff", routing, "level 3a",
                 "wait 200"});
}

INSTANTIATE_TEST_SUITE_P(
    PowerOn, FamilySequence,
    ::testing::Values(
        // 24-pin parts get Vcc on pin 26 (base+6 bit 3), the 28-pin ones do not.
        SequenceCase{"power on 2816A", f2816A, Algorithm::normal50ms, [](AdapterDriver& d) { d.chip_power_on(); }, power_on("write 6 0f")},
        SequenceCase{"power on 2817A", f2817A, Algorithm::normal50ms, [](AdapterDriver& d) { d.chip_power_on(); }, power_on("write 6 07")},
        SequenceCase{"power on 2732", f2732, Algorithm::normal50ms, [](AdapterDriver& d) { d.chip_power_on(); }, power_on("write 6 0f")}));

// Address bit 14 is bit 6 of base+2. Families that invert it write 12h as 52h for 1234h, and BFh
// for 0FFFFh. Address bit 16 goes to base+4, on bit 0 for 271000 and bit 1 for 27301; those four
// cases start with that bit at the opposite level, so a routine that left it alone would fail. For
// 27513 the top two address bits choose the page: C234h is page 3, the low two bits of 0Bh. In
// read mode the bus must become an output for that byte and an input again afterwards, and the
// address is then rewritten.
INSTANTIATE_TEST_SUITE_P(
    SetAddress, FamilySequence,
    ::testing::Values(
        SequenceCase{"A 2716 at 1234h: bit 14 inverted, base+5 untouched", f2716, Algorithm::normal50ms, setAddress(0x1234, 0),
                     expand({"write 1 34", "write 2 52"})},
        SequenceCase{"B 27256 strobes base+5", f27256, Algorithm::normal50ms, setAddress(0x1234, 0),
                     expand({"write 1 34", "write 2 52", "put 5 00", "settle", "put 5 ff"})},
        SequenceCase{"B 27256 interactive: no strobe", f27256, Algorithm::interactive, setAddress(0x1234, 0),
                     expand({"write 1 34", "write 2 52"})},
        SequenceCase{"C 2764 at 1234h", f2764, Algorithm::normal50ms, setAddress(0x1234, 0),
                     expand({"write 1 34", "write 2 12", "put 5 00", "settle", "put 5 ff"})},
        SequenceCase{"D spare 11", spare11, Algorithm::normal50ms, setAddress(0x1234, 0), expand({"write 1 34", "write 2 12"})},
        SequenceCase{"E 27513 page byte through the data bus", f27513, Algorithm::normal50ms, setAddress(0xc234, 0),
                     expand({"write 1 34", "put 0 0b", "put 5 e8", "put 2 00", "put 5 c8", "put 5 88", "put 2 ff",
                             "put 5 c8"})},
        SequenceCase{"E 27513 in read mode turns the bus out for the page byte", f27513, Algorithm::normal50ms, setAddress(0xc234, 0),
                     expand({"write 1 34", "put 3 80", "put 0 0b", "put 5 68", "put 2 00", "put 5 48", "put 5 08",
                             "put 2 ff", "put 5 48", "put 3 90", "write 1 34", "write 2 c2"}),
                     [](AdapterDriver& d) { d.chip_enter_read_mode(); }},
        SequenceCase{"F 271000 at 10000h: bit 16 on base+4 bit 0, select written", f271000, Algorithm::normal50ms, setAddress(0, 1),
                     expand({"write 1 00", "write 2 40", "write 4 fb", "write 5 fe"})},
        SequenceCase{"F 271000 at 0FFFFh", f271000, Algorithm::normal50ms, setAddress(0xffff, 0),
                     expand({"write 1 ff", "write 2 bf", "write 4 fa", "write 5 fe"}),
                     [](AdapterDriver& d) { d.images().supplyImage = 0xfb; }},
        SequenceCase{"G 27301 at 0FFFFh: base+4 bit 1 clear", f27301, Algorithm::normal50ms, setAddress(0xffff, 0),
                     expand({"write 1 ff", "write 2 bf", "write 4 f8"})},
        SequenceCase{"G 27301 at 10000h: base+4 bit 1 set, base+5 untouched", f27301, Algorithm::normal50ms, setAddress(0, 1),
                     expand({"write 1 00", "write 2 40", "write 4 fa"}),
                     [](AdapterDriver& d) { d.images().supplyImage = 0xf8; }}));

// Each case starts with 90h, which makes port A of the 8255 an input, and then writes the address
// bytes again because the mode word clears the output latches. Line bits and routing follow. Where
// the Vpp code changes, that is the last step: F8h becomes C0h for the 2716 only after routing 0Dh
// is set. The presets make changes visible: the 2764 starts with 52h on base+2, which is rewritten
// as it was and then loses bit 6 to give 12h.
INSTANTIATE_TEST_SUITE_P(
    ReadMode, FamilySequence,
    ::testing::Values(
        SequenceCase{"A 2716", f2716, Algorithm::normal50ms, readMode,
                     expand({"put 3 90", "write 1 00", "write 2 00", "write 4 f8", "write 6 0d", "level c0"})},
        SequenceCase{"B 2732", f2732, Algorithm::normal50ms, readMode, expand({"put 3 90", "write 1 00", "write 2 00", "write 4 f8"})},
        SequenceCase{"C 2764", f2764, Algorithm::normal50ms, readMode,
                     expand({"put 3 90", "write 1 34", "write 2 52", "write 4 fa", "write 2 12", "write 6 0b",
                             "level c2"}),
                     [](AdapterDriver& d) { d.images().addressLowImage = 0x34; d.images().addressHighImage = 0x52; }},
        SequenceCase{"D 27256", f27256, Algorithm::normal50ms, readMode,
                     expand({"put 3 90", "write 1 00", "write 2 00", "write 6 0b", "level c2"})},
        SequenceCase{"E 27513", f27513, Algorithm::normal50ms, readMode,
                     expand({"put 3 90", "write 1 00", "write 2 00", "put 4 fe", "put 5 bf", "put 5 ff", "put 5 fe",
                             "put 5 7e"}),
                     [](AdapterDriver& d) { d.chip_select_socket(6); d.images().supplyImage = 0xfb; }},
        SequenceCase{"F 271000", f271000, Algorithm::normal50ms, readMode,
                     expand({"put 3 90", "write 1 00", "write 2 00", "write 4 fa", "write 4 fe", "level c6"})},
        SequenceCase{"G 27301", f27301, Algorithm::normal50ms, readMode,
                     expand({"put 3 90", "write 1 00", "write 2 00", "write 4 ff", "level c7"})}));

// Socket 2 is selected by FBh before the strobe falls and released by FFh after it has risen, with
// the sample in between. The strobe is bit 1 of base+4 (FAh, F8h, FAh), but bit 0 for 27301 (FFh,
// FEh, FFh), which is why that case presets FFh. The 2716 ends without the settle time of the
// other two.
INSTANTIATE_TEST_SUITE_P(
    ReadByte, FamilySequence,
    ::testing::Values(
        SequenceCase{"A 2716", f2716, Algorithm::normal50ms, readByte,
                     expand({"write 5 fb", "write 4 f8", "sample 5a", "write 4 fa", "put 5 ff"}),
                     [](AdapterDriver& d) { d.chip_select_socket(2); }},
        SequenceCase{"B 2764", f2764, Algorithm::normal50ms, readByte,
                     expand({"write 5 fb", "write 4 f8", "sample 5a", "write 4 fa", "put 5 ff", "settle"}),
                     [](AdapterDriver& d) { d.chip_select_socket(2); }},
        SequenceCase{"C 27301 strobes base+4 bit 0", f27301, Algorithm::normal50ms, readByte,
                     expand({"write 5 fb", "write 4 fe", "sample 5a", "write 4 ff", "put 5 ff", "settle"}),
                     [](AdapterDriver& d) { d.chip_select_socket(2); d.images().supplyImage = 0xff; }}));

// Wraps the part that differs by family in the common frame: bus to input, address, read, bus to
// output, address. The address bytes are fixed at 34h and 12h, so a case that uses this must also
// use addressAt1234 as its preparation.
std::vector<std::string> verify(std::initializer_list<const char*> middle) {
  std::vector<std::string> lines = expand({"put 3 90", "write 1 34", "write 2 12"});
  const std::vector<std::string> body = expand(middle);
  // The second mode word clears the latches again, so the address is written once more and the
  // chip sees the same location after the verify as before it.
  const std::vector<std::string> end = expand({"put 3 80", "write 1 34", "write 2 12"});
  lines.insert(lines.end(), body.begin(), body.end());
  lines.insert(lines.end(), end.begin(), end.end());
  return lines;
}

// The strobe must end at its high level whatever the start: 27301 begins at FAh with bit 0 already
// low, so the low write repeats FAh and the high one leaves FBh. The 2732 has no base+4 strobe;
// Vpp goes to code 7 and settles before the select line falls. For 27256 the Vcc code drops to 0
// first (3Ah), so its strobe values are 38h and 3Ah. The 27513 raises bit 5 of the pattern for the
// read (DDh to FDh), takes the byte from base+0 and then restores DDh.
INSTANTIATE_TEST_SUITE_P(
    VerifyRead, FamilySequence,
    ::testing::Values(
        SequenceCase{"A 2716 leaves base+5 alone", f2716, Algorithm::normal50ms, readSocket(0xfd),
                     verify({"write 4 f8", "sample 5a", "write 4 fa"}), addressAt1234},
        SequenceCase{"B 2732 switches Vpp off on pin 22", f2732, Algorithm::normal50ms, readSocket(0xfd),
                     verify({"level fa", "settle", "write 5 fd", "sample 5a", "put 5 ff", "settle"}), addressAt1234},
        SequenceCase{"C 2764", f2764, Algorithm::normal50ms, readSocket(0xfd),
                     verify({"write 5 fd", "write 4 f8", "sample 5a", "write 4 fa", "put 5 ff", "settle"}),
                     addressAt1234},
        SequenceCase{"D 2816A holds the strobe 20 periods", f2816A, Algorithm::normal50ms, readSocket(0xfd),
                     verify({"write 5 fd", "write 4 f8", "wait 20", "sample 5a", "write 4 fa", "put 5 ff", "settle"}),
                     addressAt1234},
        SequenceCase{"E 27256 back to Vcc 5 V", f27256, Algorithm::normal50ms, readSocket(0xfd),
                     verify({"level 3a", "write 5 fd", "write 4 38", "sample 5a", "write 4 3a", "put 5 ff"}),
                     addressAt1234},
        SequenceCase{"F 27513 samples the data bus", f27513, Algorithm::normal50ms, readSocket(0xdd),
                     verify({"put 5 fd", "settle", "in 0 5a", "put 2 ff", "put 5 dd"}), addressAt1234},
        SequenceCase{"G 27301", f27301, Algorithm::normal50ms, readSocket(0xfd),
                     verify({"write 5 fd", "write 4 fa", "sample 5a", "write 4 fb", "put 5 ff", "settle"}),
                     addressAt1234}));

// Vcc index 1 gives code 1 (7Ah); Vpp index 0 gives code 5.
INSTANTIATE_TEST_SUITE_P(
    ProgramMode, FamilySequence,
    ::testing::Values(
        SequenceCase{"program mode A 2716: base+5 low before Vpp leaves off", f2716, Algorithm::normal50ms, programMode,
                     expand({"level 7a", "put 5 00", "write 4 7a", "write 6 0d", "level 42", "level 6a"})},
        SequenceCase{"program mode B 2732", f2732, Algorithm::normal50ms, programMode,
                     expand({"level 7a", "level 42", "write 6 0e", "write 4 40"})},
        SequenceCase{"program mode C 2764", f2764, Algorithm::normal50ms, programMode,
                     expand({"level 7a", "write 4 7a", "write 2 12", "write 6 0b", "level 42", "level 6a"}),
                     [](AdapterDriver& d) { d.images().addressHighImage = 0x52; }},
        SequenceCase{"program mode D 27256", f27256, Algorithm::normal50ms, programMode,
                     expand({"level 7a", "write 4 7a", "write 6 0b", "level 42"})},
        SequenceCase{"program mode D 27256 interactive raises Vpp once", f27256, Algorithm::interactive, programMode,
                     expand({"level 7a", "write 4 7a", "write 6 0b", "level 42", "level 6a"})},
        SequenceCase{"program mode E spare 11", spare11, Algorithm::normal50ms, programMode,
                     expand({"level 7a", "write 2 12", "write 4 7a", "write 6 0b", "level 42"}),
                     [](AdapterDriver& d) { d.images().addressHighImage = 0x52; }},
        SequenceCase{"program mode F 271000", f271000, Algorithm::normal50ms, programMode,
                     expand({"level 7a", "write 4 7e", "level 46", "level 6e"})},
        SequenceCase{"program mode G 2816A", f2816A, Algorithm::normal50ms, programMode, expand({"level 7a", "write 6 0d", "level 42"})},
        SequenceCase{"program mode H 2817A", f2817A, Algorithm::normal50ms, programMode,
                     expand({"level 7a", "write 2 12", "write 6 0b", "level 42"}),
                     [](AdapterDriver& d) { d.images().addressHighImage = 0x52; }}));

// Three sockets (gang mask F8h), the 5 ms algorithm (4 periods), 21 V Vpp (code 4).
INSTANTIATE_TEST_SUITE_P(
    ProgramPulse, FamilySequence,
    ::testing::Values(
        SequenceCase{"A 2716 gang of three: data set up, 07h for the pulse, then 00h", f2716, Algorithm::normal5ms, programPulse,
                     expand({"put 0 a5", "settle", "put 5 07", "wait 4", "put 5 00", "settle"})},
        SequenceCase{"B 2732 raises Vpp and leaves it up, data held after the pulse", f2732, Algorithm::normal5ms, programPulse,
                     expand({"put 0 a5", "level e2", "put 5 f8", "wait 4", "put 5 ff", "settle"})},
        SequenceCase{"C 2764 strobes base+2 bit 6 for the pulse", f2764, Algorithm::normal5ms, programPulse,
                     expand({"put 0 a5", "put 5 f8", "settle", "write 2 52", "wait 4", "write 2 12"}),
                     [](AdapterDriver& d) { d.images().addressHighImage = 0x12; }},
        SequenceCase{"D 27256 raises Vpp for each pulse", f27256, Algorithm::normal5ms, programPulse,
                     expand({"put 0 a5", "level e2", "put 5 f8", "wait 4", "put 5 ff", "level c2"})},
        SequenceCase{"D 27256 interactive leaves Vpp alone, data set up and held", f27256, Algorithm::interactive, programPulse,
                     expand({"put 0 a5", "settle", "put 5 f8", "wait 3", "put 5 ff", "settle"}),
                     [](AdapterDriver& d) { d.chip_set_pulse_units(3); }},
        SequenceCase{"E 27513 pulses base+2", f27513, Algorithm::normal5ms, programPulse,
                     expand({"put 0 a5", "put 5 de", "settle", "put 2 f8", "wait 4", "put 2 ff", "settle",
                             "put 5 fe"})},
        SequenceCase{"F 271000 strobes base+4 bit 2", f271000, Algorithm::normal5ms, programPulse,
                     expand({"put 0 a5", "put 5 f8", "settle", "write 4 7a", "wait 4", "write 4 7e"}),
                     [](AdapterDriver& d) { d.images().supplyImage = 0x7e; }},
        SequenceCase{"G 2816A: Vpp code 0, 7 for the pulse, 0", f2816A, Algorithm::normal5ms, programPulse,
                     expand({"put 0 a5", "put 5 f8", "level 7a", "wait 4", "level 42"}),
                     [](AdapterDriver& d) { d.images().supplyImage = 0x42; }}));
}  // namespace
