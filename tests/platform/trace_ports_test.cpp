// SPDX-License-Identifier: GPL-3.0-or-later
#include <gtest/gtest.h>

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <map>
#include <sstream>
#include <string>

#include "adapter/identification.h"
#include "support/recording_ports.h"
#include "platform/trace_ports.h"
#include "support/port_script.h"

namespace {
struct Traced {
  std::string dump;
  std::vector<std::string> log;  // what the backend behind the trace saw, holds left out
};

// Runs driver work through a trace into memory.
template <typename Work>
Traced trace_of(Work work) {
  char* buffer = nullptr;
  size_t size = 0;
  FILE* out = open_memstream(&buffer, &size);
  Traced traced;
  {
    RecordingPorts inner;
    inner.hold_ns(5'000);  // the trace counts from its own start, not the backend's
    TracePorts trace(inner, out, testBase);
    AdapterDriver driver(trace);
    driver.adapter_set_ports(testBase);
    work(driver);
    traced.log = inner.log_text(false);
  }
  std::fclose(out);
  traced.dump.assign(buffer, size);
  std::free(buffer);
  return traced;
}

std::string trace_of_startup() {
  return trace_of([](AdapterDriver& driver) {
    driver.adapter_init();
    driver.set_vcc_level(0);
    adapter_identify(driver);
    driver.read_data_bus();
    driver.read_status();
  }).dump;
}

// The accesses a dump shows, in the recorder's words ("out 283 80", "in 286 -> ff"): each access
// event says that the port was reached, its value signal what went over it.
std::vector<std::string> traced_accesses(const std::string& dump) {
  const std::map<std::string, std::string> ports = {
      {"base0_data", "out 280"},       {"base1_addr_lo", "out 281"}, {"base2_addr_hi", "out 282"},
      {"base3_ppi1_mode", "out 283"},  {"base4_supply", "out 284"},  {"base5_select", "out 285"},
      {"base6_routing", "out 286"},    {"base7_ppi2_mode", "out 287"}, {"base0_in", "in 280"},
      {"base6_status", "in 286"},      {"base8_id", "in 288"},
  };
  std::map<std::string, std::string> valueOf;      // value code -> signal name
  std::map<std::string, std::string> accessOf;     // event code -> signal name
  std::map<std::string, std::string> current;      // signal name -> value as two hex digits
  std::vector<std::string> accesses;
  std::istringstream lines(dump);
  std::string line;
  while (std::getline(lines, line)) {
    std::istringstream words(line);
    std::string w[6];
    for (std::string& word : w) words >> word;
    if (w[0] == "$var" && w[1] == "wire") valueOf[w[3]] = w[4];
    if (w[0] == "$var" && w[1] == "event" && w[4].size() > 7) accessOf[w[3]] = w[4].substr(0, w[4].size() - 7);
    // The first values are "bxxxxxxxx": not yet written.
    if (w[0].size() == 9 && w[0][0] == 'b' && w[0].find_first_not_of("01", 1) == std::string::npos &&
        valueOf.count(w[1])) {
      char hex[3];
      std::snprintf(hex, sizeof hex, "%02x", unsigned(std::stoul(w[0].substr(1), nullptr, 2)));
      current[valueOf[w[1]]] = hex;
    }
    if (line.size() >= 2 && line[0] == '1' && accessOf.count(line.substr(1))) {
      const std::string& name = accessOf[line.substr(1)];
      const std::string& port = ports.at(name);
      accesses.push_back(port + (port[0] == 'i' ? " -> " : " ") + current[name]);
    }
  }
  return accesses;
}

TEST(TracePorts, ValueChangeDumpThatGtkwaveOpens) {
  const std::string dump = trace_of_startup();
  EXPECT_NE(dump.find("$timescale 1ns $end\n"), std::string::npos);
  EXPECT_NE(dump.find("$enddefinitions $end\n"), std::string::npos);
  for (const char* name : {"base0_data", "base1_addr_lo", "base2_addr_hi", "base3_ppi1_mode", "base4_supply",
                           "base5_select", "base6_routing", "base7_ppi2_mode", "base0_in", "base6_status",
                           "base8_id"}) {
    EXPECT_NE(dump.find(std::string(" ") + name + " $end\n"), std::string::npos) << name;
  }
  // Mode words on their signals, the supply image at its value, the answer of the id register.
  EXPECT_NE(dump.find("b10000000 $\n"), std::string::npos);
  EXPECT_NE(dump.find("b10001000 (\n"), std::string::npos);
  EXPECT_NE(dump.find("b00111010 %\n"), std::string::npos);
  EXPECT_NE(dump.find("b11111111 +\n"), std::string::npos);
  EXPECT_NE(dump.find("b11111111 *\n"), std::string::npos);

  std::istringstream lines(dump);
  std::string line;
  long long last = -1;
  int stamps = 0;
  while (std::getline(lines, line)) {
    if (line.empty() || line[0] != '#') continue;
    const long long stamp = std::stoll(line.substr(1));
    EXPECT_GT(stamp, last) << line;
    last = stamp;
    ++stamps;
  }
  EXPECT_GT(stamps, 5);
  EXPECT_NE(dump.find("#0\n"), std::string::npos);
}

// Repeated values count too: adapter_init writes the mode word 80h to base+3 twice (once itself,
// once in the reset it ends with), and two status reads with the same answer are two reads.
TEST(TracePorts, EveryAccessShowsEvenWhenTheValueRepeats) {
  const Traced init = trace_of([](AdapterDriver& driver) { driver.adapter_init(); });
  const std::vector<std::string> accesses = traced_accesses(init.dump);
  EXPECT_EQ(std::count(accesses.begin(), accesses.end(), "out 283 80"), 2);
  EXPECT_EQ(accesses, init.log);

  const Traced startup = trace_of([](AdapterDriver& driver) {
    driver.adapter_init();
    driver.set_vcc_level(0);
    driver.set_vcc_level(0);
    adapter_identify(driver);
    driver.read_status();
    driver.read_status();
  });
  const std::vector<std::string> all = traced_accesses(startup.dump);
  EXPECT_EQ(all, startup.log);
  EXPECT_EQ(std::count(all.begin(), all.end(), "in 286 -> ff"), 2);
}

// /dev/full takes the open and refuses every write: a run too short to fill the stream's buffer
// fails at the end, a long one in the middle; either way the trace says so, and keeps saying so.
TEST(TracePorts, AFailedWriteIsReported) {
  for (const int reads : {1, 20000}) {
    SCOPED_TRACE(reads);
    RecordingPorts inner;
    std::string error;
    std::unique_ptr<TracePorts> trace = wrap_with_trace(inner, testBase, "/dev/full", error);
    ASSERT_NE(trace, nullptr) << error;
    for (int i = 0; i < reads; ++i) trace->port_in(testBase + 6);
    EXPECT_FALSE(trace->finish(error));
    EXPECT_EQ(error, std::string("the port trace /dev/full is incomplete: ") + std::strerror(ENOSPC));
    error.clear();
    EXPECT_FALSE(trace->finish(error));
    EXPECT_FALSE(error.empty());
  }
  RecordingPorts inner;
  char* buffer = nullptr;
  size_t size = 0;
  FILE* out = open_memstream(&buffer, &size);
  {
    TracePorts trace(inner, out, testBase);
    trace.port_in(testBase + 6);
    std::string error = "untouched";
    EXPECT_TRUE(trace.finish(error));
    EXPECT_EQ(error, "untouched");
  }
  std::fclose(out);
  std::free(buffer);
}

TEST(TracePorts, UnwritableFileIsAnError) {
  RecordingPorts inner;
  std::string error;
  EXPECT_EQ(wrap_with_trace(inner, testBase, "/nonexistent-dir/trace.vcd", error), nullptr);
  EXPECT_NE(error.find("/nonexistent-dir/trace.vcd"), std::string::npos);
  EXPECT_NE(error.rfind("eprog:", 0), 0u) << "main puts the program name in front: " << error;
}
}  // namespace
