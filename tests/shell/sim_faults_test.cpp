// SPDX-License-Identifier: GPL-3.0-or-later
// The simulator's socket faults through the whole program: PROGRAM, AUTO and VERIFY give the
// result lines the faults call for, and no cell outside the faulty addresses differs from what
// the run should have left in the chips.
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "sim_shell_run.h"

namespace {

constexpr uint32_t chipBytes = 0x2000;  // 2764
constexpr int gang = 4;

const std::string selection = selection_file("DON'T CARE", "2764A", "2764", "12.5V", gang, "intelligent", "6.0V", "64K");

std::vector<uint8_t> fault_image() {
  std::vector<uint8_t> image = test_image(chipBytes);
  image[0x123] = 0x5b;  // bit 0 set: a bit stuck at 0 shows
  image[0x200] = 0x3c;  // not 00h: a cell that came at 00h cannot take it
  return image;
}

struct FaultCase {
  const char* name;
  const char* conf;
  // Result lines of sockets 1-4 after programming (PROGRAM, AUTO) and after VERIFY.
  std::vector<std::string> programmed;
  // Result lines of AUTO's blank check, when it stops AUTO before programming; empty otherwise.
  std::vector<std::string> blankCheck;
  bool overCurrent = false;
  int socket = 0;            // the faulty socket, 0-3
  uint32_t address = 0;      // its faulty cell, whose contents are not checked
};

const std::string ok[gang] = {" NO.1 -- OK", " NO.2 -- OK", " NO.3 -- OK", " NO.4 -- OK"};

std::vector<std::string> lines_with(int socket, const std::string& line) {
  std::vector<std::string> lines(ok, ok + gang);
  lines[size_t(socket)] = line;
  return lines;
}

const FaultCase faultCases[] = {
    {"stuck bit", "socket 2 fault stuck 0x123 0x00 0x01\n", lines_with(1, " NO.2 -- Error at 123"),
     lines_with(1, " NO.2 -- Error at 123"), false, 1, 0x123},
    {"cell that never programs", "socket 3 fault never 0x45\n", lines_with(2, " NO.3 -- Error at 45"), {}, false, 2,
     0x45},
    {"socket not blank", "socket 4 fault notblank 0x200 0x00\n", lines_with(3, " NO.4 -- Error at 200"),
     lines_with(3, " NO.4 -- Error at 200"), false, 3, 0x200},
    {"empty socket", "socket 2 empty\n", lines_with(1, " NO.2 -- Error at 0"), {}, false, 1, 0},
    {"over-current", "socket 1 fault overcurrent vpp\n",
     {" NO.1 -- Error at 1", " NO.2 -- Error at 1", " NO.3 -- Error at 1", " NO.4 -- Error at 1"}, {}, true, 0, 0},
};

std::vector<std::string> result_lines(const SimShellRun& r) {
  std::vector<std::string> lines;
  for (int s = 0; s < gang; ++s) lines.push_back(r.text_at(14 + s, 41));
  return lines;
}

// What the chips must hold after the run: the image where programming went on, FFh elsewhere.
// Once the faulty socket is given up its read-back no longer asks for more pulses, so its cells
// behind the fault may still be on their way from FFh to the image: they may keep bits at 1 that
// the image has at 0, never the other way round.
void expect_cells(const SimulatedProgrammer& sim, const FaultCase& c, const std::function<uint8_t(int, uint32_t)>& want) {
  for (int s = 0; s < gang; ++s) {
    const SimChip* chip = sim.chip(s);
    if (std::string(c.conf).find("empty") != std::string::npos && s == c.socket) {
      EXPECT_EQ(chip, nullptr);
      continue;
    }
    ASSERT_NE(chip, nullptr) << s;
    int wrong = 0;
    for (uint32_t a = 0; a < chipBytes; ++a) {
      if (s == c.socket && a == c.address) continue;
      const uint8_t cell = chip->cells()[a];
      const bool right = s == c.socket && a > c.address ? (cell & want(s, a)) == want(s, a) : cell == want(s, a);
      if (!right && ++wrong <= 3)
        ADD_FAILURE() << "socket " << s + 1 << " address " << std::hex << a << ": " << int(cell)
                      << " instead of " << int(want(s, a));
    }
    EXPECT_EQ(wrong, 0) << "socket " << s + 1;
  }
}

TEST(SimulatorFaults, ProgramThenVerify) {
  const std::vector<uint8_t> image = fault_image();
  for (const FaultCase& c : faultCases) {
    SCOPED_TRACE(c.name);
    SimShellRun r(selection, image, c.conf);
    SimulatedProgrammer sim(r.options());
    r.terminal.keys(load_keys("img.bin")).keys("PY").then([&](const TextScreen&) {
      EXPECT_EQ(r.text_at(12, 41), "Programming .....");
      EXPECT_EQ(r.text_at(13, 41), "Verifying .....");
      EXPECT_EQ(result_lines(r), c.programmed);
      EXPECT_EQ(r.text_at(22, 42), c.overCurrent ? "[ Vcc or Vpp over current !]" : "");
    });
    r.terminal.esc().keys("VY").then([&](const TextScreen&) {
      EXPECT_EQ(r.text_at(12, 41), "Verifying .....");
      EXPECT_EQ(result_lines(r), c.programmed);
    });
    r.terminal.esc().keys("Q");
    EXPECT_EQ(r.run(sim).status, 0);
    EXPECT_TRUE(sim.messages().empty());
    expect_cells(sim, c, [&](int, uint32_t a) { return c.overCurrent && a > 0 ? uint8_t(0xff) : image[a]; });
  }
}

TEST(SimulatorFaults, AutoThenVerify) {
  const std::vector<uint8_t> image = fault_image();
  for (const FaultCase& c : faultCases) {
    SCOPED_TRACE(c.name);
    SimShellRun r(selection, image, c.conf);
    SimulatedProgrammer sim(r.options());
    const bool stopsAtBlankCheck = !c.blankCheck.empty();
    r.terminal.keys(load_keys("img.bin")).keys("AY").then([&](const TextScreen&) {
      EXPECT_EQ(r.text_at(12, 41), "Blank checking .....");
      if (stopsAtBlankCheck) {
        EXPECT_EQ(r.text_at(13, 41), "");
        EXPECT_EQ(result_lines(r), c.blankCheck);
      } else {
        // Written over "Programming .....", which is not cleared first.
        EXPECT_EQ(r.text_at(13, 41), "Verifying .......");
        EXPECT_EQ(result_lines(r), c.programmed);
      }
      EXPECT_EQ(r.text_at(22, 42), c.overCurrent ? "[ Vcc or Vpp over current !]" : "");
    });
    r.terminal.esc().keys("VY").then([&](const TextScreen&) {
      if (!stopsAtBlankCheck) {
        EXPECT_EQ(result_lines(r), c.programmed);
      }
    });
    r.terminal.esc().keys("Q");
    EXPECT_EQ(r.run(sim).status, 0);
    expect_cells(sim, c, [&](int, uint32_t a) {
      if (stopsAtBlankCheck) return uint8_t(0xff);
      return c.overCurrent && a > 0 ? uint8_t(0xff) : image[a];
    });
  }
}

}  // namespace
