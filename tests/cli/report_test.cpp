// SPDX-License-Identifier: GPL-3.0-or-later
// The text and JSON reports of one run record, and the catalogue listing.
#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <sstream>
#include <string>

#include "cli/catalogue_list.h"
#include "cli/json_report.h"
#include "cli/progress_bar.h"
#include "cli/text_report.h"
#include "shell/settings_files.h"
#include "support/selection_file.h"

namespace {

// Checks what the user gets to read: the text and JSON reports of a run, the progress line and the
// catalogue listing. No card is driven; four_sockets() and pass() make up the record that a run
// would leave, and each report test adds its passes or its problem. conclude() has to come before
// the reports, as it settles the status they give. Both reports are then made from the same
// record, so they can be held against each other.
RunReport four_sockets(CliCommand command) {
  RunReport r;
  r.command = command;
  parse_selection_text(r.selection, selection_file("Intel", "27256", "27256", "12.5V", 4, "intelligent", "6.0V"));
  r.range = OperationRange{0, 0x7fff, 0};
  r.bufferChecksum = 0x1234;
  return r;
}

// An outcome reads as socket counted from 0, ok, error address: {2, false, 0x12} comes out as
// "socket 3: error at 0x0012". The times are exact in binary, so the JSON test can compare card_s
// with ==.
PassReport pass(const char* name, std::initializer_list<SocketOutcome> sockets) {
  PassReport p;
  p.name = name;
  p.wall_s = 0.25;
  p.card_s = 12.5;
  p.sockets = sockets;
  return p;
}

// getline drops the line ends, and a newline at the end of the text adds no empty element, so
// size() is the number of lines printed.
std::vector<std::string> lines(const std::string& text) {
  std::vector<std::string> out;
  std::istringstream in(text);
  for (std::string line; std::getline(in, line);) out.push_back(line);
  return out;
}

TEST(RunReport, AFailedSocketEndsWithStatus1InBothReports) {
  RunReport r = four_sockets(CliCommand::autoProgram);
  r.passes = {pass("blank check", {{0, true, 0}, {1, true, 0}, {2, true, 0}, {3, true, 0}}), pass("program", {}),
              pass("verify", {{0, true, 0}, {1, true, 0}, {2, false, 0x12}, {3, true, 0}})};
  conclude(r);
  EXPECT_EQ(r.status, exitSocketFailed);

  const std::vector<std::string> text = lines(text_report(r));
  // A heading, one line for each of the four sockets and a summary.
  ASSERT_EQ(text.size(), 6u);
  EXPECT_EQ(text[0], "Intel 27256, 4 sockets, intelligent, Vpp 12.5V, Vcc 6.0V; chip 0x0000-0x7FFF, "
                     "buffer start 0x0000, both lanes, buffer checksum 1234");
  EXPECT_EQ(text[1], "socket 1: ok");
  EXPECT_EQ(text[3], "socket 3: error at 0x0012 (verify)");
  EXPECT_EQ(text[5], "auto: 1 of 4 sockets failed");

  const nlohmann::json j = nlohmann::json::parse(json_report(r));
  EXPECT_EQ(j["status"], 1);
  EXPECT_EQ(j["selection"]["type"], "27256");
  EXPECT_EQ(j["selection"]["gang"], 4);
  EXPECT_EQ(j["range"]["chip_end"], 0x7fff);
  EXPECT_EQ(j["buffer_checksum"], 0x1234);
  ASSERT_EQ(j["passes"].size(), 3u);
  EXPECT_EQ(j["passes"][2]["pass"], "verify");
  EXPECT_EQ(j["passes"][2]["card_s"], 12.5);
  EXPECT_EQ(j["sockets"][2]["ok"], false);
  EXPECT_EQ(j["sockets"][2]["error_address"], 0x12);
  EXPECT_EQ(j["sockets"][2]["pass"], "verify");
  // A good socket carries 0 in its outcome but null in the JSON; otherwise it would look like an
  // error at address 0.
  EXPECT_TRUE(j["sockets"][0]["error_address"].is_null());
}

TEST(RunReport, AutoStopsAtASocketNotBlank) {
  RunReport r = four_sockets(CliCommand::autoProgram);
  r.passes = {pass("blank check", {{0, true, 0}, {1, false, 0x100}, {2, true, 0}, {3, true, 0}})};
  // Sockets 1, 3 and 4 passed the blank check, yet auto stopped there; this flag keeps them from
  // being reported as plain "ok".
  r.programmed = false;
  conclude(r);
  EXPECT_EQ(r.status, exitSocketFailed);
  const std::vector<std::string> text = lines(text_report(r));
  EXPECT_EQ(text[1], "socket 1: blank, not programmed");
  EXPECT_EQ(text[2], "socket 2: error at 0x0100 (blank check)");
  EXPECT_EQ(text.back(), "auto: 1 of 4 sockets not blank; nothing programmed");
}

TEST(RunReport, CompareListsInTheMenusFormThenCounts) {
  RunReport r = four_sockets(CliCommand::compare);
  r.passes = {pass("compare", {})};
  // Each entry is chip address, chip byte, buffer index, buffer byte. Addresses print with at
  // least four digits and bytes with two, so the second one becomes "10000:3A-(1FFFF:05)".
  r.differences = {{0x12, 0x00, 0x12, 0xff}, {0x10000, 0x3a, 0x1ffff, 0x5}};
  // The count is kept apart from the list, which may be cut short: 70 found less 2 listed gives
  // "and 68 more".
  r.differenceCount = 70;
  conclude(r);
  EXPECT_EQ(r.status, exitSocketFailed);
  const std::vector<std::string> text = lines(text_report(r));
  ASSERT_EQ(text.size(), 7u);
  EXPECT_EQ(text[1], "socket 1: 70 differences, the first at 0x0012");
  EXPECT_EQ(text[3], "  0012:00-(0012:FF)");
  EXPECT_EQ(text[4], "  10000:3A-(1FFFF:05)");
  EXPECT_EQ(text[5], "  ... and 68 more");
  EXPECT_EQ(text[6], "compare: 70 differences");

  const nlohmann::json j = nlohmann::json::parse(json_report(r));
  EXPECT_EQ(j["difference_count"], 70);
  ASSERT_EQ(j["differences"].size(), 2u);
  EXPECT_EQ(j["differences"][1]["buffer_index"], 0x1ffff);
  EXPECT_EQ(j["differences"][1]["chip_byte"], 0x3a);
}

TEST(RunReport, ACardProblemIsStatus3AndHostileNamesStayText) {
  RunReport r = four_sockets(CliCommand::program);
  // 0xFF cannot occur in UTF-8, and nlohmann's dump() throws on such a string unless told
  // otherwise, so the report has to cope with the byte. The rest of the name, escape character
  // included, must come back unchanged after parsing.
  r.file = "bad\xff\x1b[2Jname.bin";
  r.cardProblem = "Vcc or Vpp over current";
  conclude(r);
  // A card problem sets the status by itself here, with no pass recorded.
  EXPECT_EQ(r.status, exitCard);
  EXPECT_EQ(lines(text_report(r)).back(), "program: Vcc or Vpp over current");
  const nlohmann::json j = nlohmann::json::parse(json_report(r));
  EXPECT_EQ(j["card_problem"], "Vcc or Vpp over current");
  EXPECT_EQ(j["status"], 3);
  EXPECT_NE(j["file"].get<std::string>().find("\x1b[2Jname.bin"), std::string::npos);
}

TEST(ProgressBar, PercentAddressAndTimeLeft) {
  // Both range ends count: 0x10000 of 0x20000 addresses are done, so 50% and 15 of the 30 marks.
  EXPECT_EQ(ProgressBar::line("program", 0, 0x1ffff, 0xffff, 30.0),
            "program     [###############...............]  50%  0x0FFFF  0:30 left");
  // At the last address the line shows 100% and drops the time left.
  EXPECT_EQ(ProgressBar::line("verify 3", 0x100, 0x1ff, 0x1ff, 2.0),
            "verify 3    [##############################] 100%  0x001FF");
}

TEST(CatalogueList, EveryTypeOrOneMakers) {
  std::string all;
  std::string error;
  ASSERT_TRUE(catalogue_listing("", all, error));
  // An empty maker lists the whole catalogue: a heading plus the 198 types counted in
  // catalogue_test.cpp.
  EXPECT_EQ(lines(all).size(), 1u + 198u);

  std::string intel;
  // The maker is found whatever the case of its letters, while the rows show the catalogue's
  // spelling.
  ASSERT_TRUE(catalogue_listing("intel", intel, error));
  const std::vector<std::string> rows = lines(intel);
  EXPECT_EQ(rows.size(), 1u + 22u);
  EXPECT_EQ(rows.back(), "Intel       27010          271000  12.75V 6.25V quick-pulse  131072");

  std::string none;
  EXPECT_FALSE(catalogue_listing("Intal", none, error));
  EXPECT_NE(error.find("Intal"), std::string::npos);
}

}  // namespace
