#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <sstream>
#include <string>

#include "adapter/identification.h"
#include "support/recording_ports.h"
#include "platform/trace_ports.h"
#include "support/port_script.h"

namespace {
// Runs the driver's start-up through a trace into memory and returns the dump.
std::string trace_of_startup() {
  char* buffer = nullptr;
  size_t size = 0;
  FILE* out = open_memstream(&buffer, &size);
  {
    RecordingPorts inner;
    inner.hold_ns(5'000);  // the trace counts from its own start, not the backend's
    TracePorts trace(inner, out, testBase);
    AdapterDriver driver(trace);
    driver.adapter_set_ports(testBase);
    driver.adapter_init();
    driver.set_vcc_level(0);
    adapter_identify(driver);
    driver.read_data_bus();
    driver.read_status();
  }
  std::fclose(out);
  std::string dump(buffer, size);
  std::free(buffer);
  return dump;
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

TEST(TracePorts, UnwritableFileIsAnError) {
  RecordingPorts inner;
  std::string error;
  EXPECT_EQ(wrap_with_trace(inner, testBase, "/nonexistent-dir/trace.vcd", error), nullptr);
  EXPECT_NE(error.find("/nonexistent-dir/trace.vcd"), std::string::npos);
  EXPECT_NE(error.rfind("eprog:", 0), 0u) << "main puts the program name in front: " << error;
}
}  // namespace
