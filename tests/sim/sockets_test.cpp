// SPDX-License-Identifier: GPL-3.0-or-later
// The sockets between runs and as sockets.conf sets them up: chips keep what was programmed,
// sockets can be empty, hold an image or carry a fault, and a bad line is named and skipped.
#include <gtest/gtest.h>

#include <sys/stat.h>

#include <filesystem>
#include <fstream>
#include <sstream>

#include "catalogue/selected_type.h"
#include "operations/selection_settings.h"
#include "support/driver_passes.h"
#include "sim/simulated_programmer.h"
#include "support/other_user.h"
#include "support/temp_dir.h"

namespace {

// DON'T CARE "2764A -12.5V" (entry 6): family 2, 12.5 V, intelligent.
Selection selection_2764a() {
  Selection s;
  s.manufacturer = 0;
  set_selection_text(s.type, "2764A");
  s.family = index_of(Family::f2764);
  s.vpp = index_of(Vpp::v12_5);
  s.algorithm = index_of(Algorithm::intelligent);
  s.vcc = index_of(Vcc::v6_0);
  // gang holds the number of sockets less one: 1 means sockets 1 and 2, so the tests expect two
  // chips to be programmed and saved.
  s.gang = 1;
  s.typeSelected = true;
  s.typeEntry = 6;
  return s;
}

// One run of the programmer on a folder. sim is declared before driver because the driver is built
// on it, and so the driver is also destroyed first. Two Rigs made one after the other on the same
// folder stand for two runs.
struct Rig {
  SimulatedProgrammer sim;
  AdapterDriver driver{sim};
  explicit Rig(const std::string& dir) : sim(options(dir)) {
    // The ports come before the init, which already writes to them.
    driver.adapter_set_ports(0x280);
    driver.adapter_init();
  }
  static SimOptions options(const std::string& dir) {
    SimOptions o;
    o.dir = dir;
    return o;
  }
  // Chips and driver settings come from the same Selection, so the parts in the sockets and the
  // way they are driven agree. Calling it again swaps the chips.
  void select(const Selection& s) {
    sim.place_chips(*selected_type(s));
    driver.driver_set_device(driver_settings_of(s));
  }
};

TEST(SimSockets, ProgrammedChipsReadBackInTheNextRun) {
  TempDir dir;
  std::vector<uint8_t> image(0x2000, 0xff);
  image[0] = 0x12, image[0x1fff] = 0x34;
  // Two addresses are enough: 0 and 0x1fff are the ends of the 2764 and differ in all 13 address
  // lines. The other bytes stay at 0xff.
  const std::vector<uint32_t> addresses = {0, 0x1fff};
  {
    // The Rig lives in its own scope, so this run is over before the files are checked and the
    // next one starts.
    Rig r(dir.path());
    r.select(selection_2764a());
    gang_program_pass(r.driver, image, &addresses);
  }
  EXPECT_TRUE(dir.exists("socket1-02-2764.bin"));
  EXPECT_TRUE(dir.exists("socket2-02-2764.bin"));
  {
    // Saved as the pass switched the supplies off, before the programmer goes away.
    TempDir other;
    Rig r(other.path());
    r.select(selection_2764a());
    gang_program_pass(r.driver, image, &addresses);
    // Read while r still exists: the reset at the end of gang_program_pass must have saved the
    // chip, not the destructor. Address 0 is the first byte of the file.
    EXPECT_EQ(other.read("socket1-02-2764.bin").substr(0, 1), "\x12");
  }
  EXPECT_FALSE(dir.exists("socket3-02-2764.bin")) << "untouched chips leave no file";
  EXPECT_FALSE(dir.exists("socket1-02-2764.bin.tmp"));
  // The file holds the whole chip, though the pass programmed only two addresses.
  EXPECT_EQ(dir.read("socket2-02-2764.bin").size(), 0x2000u);

  Rig again(dir.path());
  again.select(selection_2764a());
  // socket_read_at counts from 0: 1 is socket 2, programmed in the first run, and 2 is socket 3,
  // which the gang did not reach and which reads blank.
  EXPECT_EQ(socket_read_at(again.driver, 1, addresses), (std::vector<uint8_t>{0x12, 0x34}));
  EXPECT_EQ(socket_read_at(again.driver, 2, addresses), (std::vector<uint8_t>{0xff, 0xff}));

  // Another family puts other chips in; coming back finds the 2764s as they were.
  Selection other = selection_2764a();
  set_selection_text(other.type, "27C256");
  other.typeEntry = 13;  // "27C256 -12.5V"
  other.family = index_of(Family::f27256);
  again.select(other);
  // 0x8000 bytes against 0x2000 for the 2764: the socket holds a different chip, not the old one
  // under a new name.
  EXPECT_EQ(again.sim.chip(1)->datasheet().size, 0x8000u);
  again.select(selection_2764a());
  EXPECT_EQ(socket_read_at(again.driver, 1, addresses), (std::vector<uint8_t>{0x12, 0x34}));
}

TEST(SimSockets, ChipsTakeTheirRatingsFromTheType) {
  SimulatedProgrammer sim;
  Selection s = selection_2764a();
  // Algorithm and Vpp now differ from the type's own. The chip must still get 1 ms (1,000,000 ns)
  // and 12.5 V (12,500 mV), not the 12.75 V selected here.
  s.algorithm = index_of(Algorithm::quickPulse);  // chosen in the menu: the chips were made for 1 ms pulses
  s.vpp = index_of(Vpp::v12_75);
  sim.place_chips(*selected_type(s));
  // Fatal on failure, because an empty socket gives a null pointer and the next lines dereference
  // it.
  ASSERT_NE(sim.chip(0), nullptr);
  EXPECT_EQ(sim.chip(0)->ratings().pulse_ns, 1'000'000u);
  EXPECT_EQ(sim.chip(0)->ratings().vpp_mv, 12'500);
}

TEST(SimSockets, ConfigLinesAndTheirMistakes) {
  std::istringstream text(
      "# sockets of the bench\n"
      "socket 1 empty\n"
      "socket 2 fault stuck 0x12 0x00\n"
      "socket 2 fault weak 0x20 4   # comment after a setting\n"
      "socket 3 fault overcurrent vcc\n"
      "socket 4 fault notblank\n"
      "socket 5 image chip.bin\n"
      "floating 0x00\n"
      "socket 9 empty\n"
      "socket 2 fault stuck 0x12\n"
      "socket 3 fault melted\n"
      "socket x empty\n"
      "sockets 1 empty\n"
      "socket 4 image\n"
      "floating 0x100\n"
      "socket 6 fault weak 0x20 0\n");
  std::vector<std::string> messages;
  const SimConfig c = parse_sim_config(text, "sockets.conf", messages);

  // sockets[] counts from 0 and the file from 1, so each index below is one less than the number
  // in the text.
  EXPECT_EQ(c.sockets[0].content, SocketContent::empty);
  ASSERT_EQ(c.sockets[1].faults.stuck.size(), 1u);
  EXPECT_EQ(c.sockets[1].faults.stuck[0].address, 0x12u);
  // The line gave no mask, so the whole byte is stuck.
  EXPECT_EQ(c.sockets[1].faults.stuck[0].mask, 0xff);
  // The second fault line for socket 2 adds to the first instead of replacing it, and the comment
  // after the setting is cut off before the count is read.
  ASSERT_EQ(c.sockets[1].faults.weak.size(), 1u);
  EXPECT_EQ(c.sockets[1].faults.weak[0].pulses, 4);
  EXPECT_TRUE(c.sockets[2].faults.vccOverCurrent);
  EXPECT_FALSE(c.sockets[2].faults.vppOverCurrent);
  ASSERT_EQ(c.sockets[3].notBlank.size(), 1u);
  EXPECT_EQ(c.sockets[3].content, SocketContent::selected);
  EXPECT_EQ(c.sockets[4].content, SocketContent::image);
  EXPECT_EQ(c.sockets[4].imagePath, "chip.bin");
  // A flag of its own is needed because 0x00 is a valid floating value and cannot also mean "not
  // set".
  EXPECT_TRUE(c.hasFloatingValue);
  EXPECT_EQ(c.floatingValue, 0x00);
  EXPECT_TRUE(c.sockets[5].faults.weak.empty());

  const std::vector<std::string> expected = {
      "sockets.conf line 9: \"socket\" needs a socket number from 1 to 8 and a setting; line ignored",
      "sockets.conf line 10: \"stuck\" takes an address, a value and an optional mask; line ignored",
      "sockets.conf line 11: unknown fault \"melted\" (use stuck, never, weak, overcurrent or notblank); line ignored",
      "sockets.conf line 12: \"socket\" needs a socket number from 1 to 8 and a setting; line ignored",
      "sockets.conf line 13: unknown setting \"sockets\" (use socket or floating); line ignored",
      "sockets.conf line 14: \"image\" takes one file name; line ignored",
      "sockets.conf line 15: \"floating\" takes one value up to FFh; line ignored",
      "sockets.conf line 16: \"weak\" takes an address up to 1FFFFh and a pulse count from 1 to 1000; line ignored",
  };
  EXPECT_EQ(messages, expected);
}

TEST(SimSockets, ConfiguredSocketsOnTheCard) {
  TempDir dir;
  dir.write("sockets.conf",
            "socket 2 empty\n"
            "socket 3 image chip.bin\n"
            "socket 4 fault notblank 0x10 0x3c\n"
            "socket 5 image missing.bin\n"
            "floating 0xa5\n"
            "socket 6 mangled\n");
  dir.write("chip.bin", std::string("\x01\x02\x03", 3));
  Rig r(dir.path());
  r.select(selection_2764a());
  // The bad line of sockets.conf is told first, then the images in socket order, 3 before 5. The
  // short image can only be judged once a type is selected, since that gives the size.
  ASSERT_EQ(r.sim.messages().size(), 3u);
  EXPECT_NE(r.sim.messages()[0].find("line 6"), std::string::npos);
  EXPECT_NE(r.sim.messages()[1].find("chip.bin is shorter than the 2764"), std::string::npos);
  EXPECT_NE(r.sim.messages()[2].find("cannot read image"), std::string::npos);

  // 0 to 3 run one byte past the end of the three-byte image, and 0x10 is the address of the
  // notblank fault.
  const std::vector<uint32_t> a = {0, 1, 2, 3, 0x10};
  EXPECT_EQ(r.sim.chip(1), nullptr);
  EXPECT_EQ(socket_read_at(r.driver, 1, a), std::vector<uint8_t>(5, 0xa5)) << "an empty socket: the bus floats";
  EXPECT_EQ(socket_read_at(r.driver, 2, a), (std::vector<uint8_t>{0x01, 0x02, 0x03, 0xff, 0xff}));
  EXPECT_EQ(socket_read_at(r.driver, 3, a), (std::vector<uint8_t>{0xff, 0xff, 0xff, 0xff, 0x3c}));
  // A missing image leaves a blank chip, not an empty socket, which would answer 0xa5 here.
  EXPECT_EQ(socket_read_at(r.driver, 4, a), std::vector<uint8_t>(5, 0xff));
}

TEST(SimSockets, DamagedChipsStayDamaged) {
  TempDir dir;
  {
    Rig r(dir.path());
    r.select(selection_2764a());
    r.driver.chip_power_on();
    // 25 V on the Vpp pin of a part rated for 12.5 V.
    r.driver.images().routingImage = 0x0b;
    // Puts the routing image set above on base+6. This comes before the supply is raised, so that
    // the 25 V arrives at the pin.
    r.driver.write_image(6);
    r.driver.set_vpp_level(5);
    r.driver.adapter_reset();
    EXPECT_TRUE(r.sim.chip(0)->damaged());
  }
  // The damage is kept in a file of its own, named like the chip's .bin file.
  EXPECT_TRUE(dir.exists("socket1-02-2764.damaged"));
  Rig again(dir.path());
  again.select(selection_2764a());
  EXPECT_TRUE(again.sim.chip(0)->damaged());
  // The chip was never programmed, so a sound one would read all 0xff. What a damaged one answers
  // is left open; it just must not pass as blank.
  EXPECT_NE(socket_read_at(again.driver, 0, {0, 1, 2, 3}), std::vector<uint8_t>(4, 0xff));
}


// A sockets.conf that is no settings file, or a huge one, is refused in one message at once,
// without reading it whole (a link to /dev/zero never ends, a FIFO without a writer never
// answers); garbage inside a file of the right size is reported for its first lines only.
TEST(SimSockets, HostileConfigFilesAreRefusedOrReportedBriefly) {
  // plant is a plain function pointer, so the lambdas capture nothing and get the path as an
  // argument. The last case totals 1,000,016 bytes, under the 1,048,576 of the size limit, so it
  // reaches the check of the line length.
  const struct {
    const char* what;
    void (*plant)(const std::string& path);
    std::vector<std::string> messageStarts;  // after the file's path
  } cases[] = {
      {"link to /dev/zero", [](const std::string& p) { std::filesystem::create_symlink("/dev/zero", p); },
       {": not a regular file"}},
      {"FIFO", [](const std::string& p) { ASSERT_EQ(mkfifo(p.c_str(), 0644), 0); }, {": not a regular file"}},
      {"folder", [](const std::string& p) { std::filesystem::create_directory(p); }, {": not a regular file"}},
      {"100 MB file",
       [](const std::string& p) {
         // The temporary stream closes at the end of this statement, so the line is in the file
         // before it is stretched.
         std::ofstream(p) << "socket 2 empty\n";
         std::filesystem::resize_file(p, 100'000'000);
       },
       {": too large (over 1024 KiB); not used"}},
      {"3000 bad lines",
       [](const std::string& p) {
         std::ofstream out(p);
         // Ten lines are named and the other 2990 share one message. The text is a terminal escape
         // sequence that would set the window title if printed raw.
         for (int i = 0; i < 3000; ++i) out << "\x1b]2;title\x07\n";
       },
       {" line 1: unknown setting", " line 2: ", " line 3: ", " line 4: ", " line 5: ", " line 6: ", " line 7: ",
        " line 8: ", " line 9: ", " line 10: ", ": 2990 more bad lines ignored"}},
      {"one line of 1 MB",
       [](const std::string& p) { std::ofstream(p) << "socket 2 empty\n" << std::string(1'000'000, 'x') << "\n"; },
       {" line 2: line longer than 1024 characters; line ignored"}},
  };
  for (const auto& c : cases) {
    TempDir dir;
    const std::string path = dir.file("sockets.conf");
    c.plant(path);
    // No type is selected: the messages must be there from the construction alone.
    const SimulatedProgrammer sim(Rig::options(dir.path()));
    const std::vector<std::string>& messages = sim.messages();
    ASSERT_EQ(messages.size(), c.messageStarts.size()) << c.what;
    // rfind with position 0 tests for a prefix, so the rest of a message may change without
    // breaking the test.
    for (size_t i = 0; i < messages.size(); ++i)
      EXPECT_EQ(messages[i].rfind(path + c.messageStarts[i], 0), 0u) << c.what << ": " << messages[i];
  }
}

// Chips that cannot be kept are said so at start, and a save that fails later is reported
// rather than lost in silence.
TEST(SimSockets, AFolderThatCannotBeWrittenIsToldAndSaveFailuresKept) {
  TempDir dir;
  const std::vector<uint8_t> image(0x2000, 0x00);
  const std::vector<uint32_t> first = {0};
  // Under a plain file no folder can be made, for root as for anyone.
  dir.write("plain", "x");
  {
    Rig r(dir.file("plain/sim"));
    EXPECT_FALSE(r.sim.keeps_chips());
    ASSERT_EQ(r.sim.messages().size(), 1u);
    EXPECT_EQ(r.sim.messages()[0], r.sim.kept_only_for_this_run());
    EXPECT_NE(r.sim.kept_only_for_this_run().find("cannot be written"), std::string::npos);
    r.select(selection_2764a());
    gang_program_pass(r.driver, image, &first);
    r.sim.save();
    EXPECT_TRUE(r.sim.save_problems().empty()) << "nothing is tried once the user was told";
    EXPECT_EQ(socket_read_at(r.driver, 0, first), std::vector<uint8_t>{0x00}) << "the chips work for this run";
  }
  // A folder of another user, which only its permission bits keep us out of.
  std::filesystem::create_directory(dir.file("theirs"));
  // Lets the other uid pass through the temporary folder, so that the refusal comes from "theirs"
  // itself.
  chmod(dir.path().c_str(), 0755);
  // As root the folder belongs to root and the usual umask already keeps others from writing. As
  // an ordinary user we own it, so the write bits have to go.
  if (!running_as_root()) chmod(dir.file("theirs").c_str(), 0555);
  // The helper also gives false when the child could not run, so true means that the simulator
  // really was started there and found the folder closed.
  EXPECT_TRUE(as_unprivileged_user([&] { return !SimulatedProgrammer(Rig::options(dir.file("theirs"))).keeps_chips(); }));
  chmod(dir.file("theirs").c_str(), 0755);

  // Writable at start, gone when the chips are saved.
  {
    Rig r(dir.file("sim"));
    EXPECT_TRUE(r.sim.keeps_chips());
    r.select(selection_2764a());
    std::filesystem::rename(dir.file("sim"), dir.file("sim-away"));
    // A plain file under the folder's name also keeps a save from simply making the folder again.
    dir.write("sim", "in the way");
    gang_program_pass(r.driver, image, &first);
    r.sim.save();
    // The pass and the explicit save both failed, yet there is one problem for each socket: a
    // repeated failure does not pile up.
    ASSERT_EQ(r.sim.save_problems().size(), 2u) << "the two sockets of the gang";
    EXPECT_EQ(r.sim.save_problems()[0].rfind("cannot save socket 1: " + dir.file("sim/socket1-02-2764.bin"), 0), 0u)
        << r.sim.save_problems()[0];
    // The file has to go first, as a folder cannot be renamed onto a plain file.
    std::filesystem::remove(dir.file("sim"));
    std::filesystem::rename(dir.file("sim-away"), dir.file("sim"));
    // Nothing was programmed since the failure, so the failed chips must still count as unsaved
    // for this call to write them.
    r.sim.save();
    EXPECT_TRUE(r.sim.save_problems().empty()) << "a later save that works clears the problem";
  }
}

}  // namespace
