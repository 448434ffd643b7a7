// SPDX-License-Identifier: GPL-3.0-or-later
// Long run: eprog from start to quit, over and over in one process, on a fresh simulated
// programmer each round: LOAD a 128 KiB image, AUTO of a 27C010 (Intel "27010", quick-pulse at
// 12.75 V) in eight sockets, COMPARE, quit. Every round must show the same result lines, leave the
// same bytes in the chips and hand back every file it opened; built with the sanitizers, the leak
// checker looks at the whole run when the process ends.
//
//   long_run [rounds]     (default 100)
//
// Prints the wall time per round and in all, and the peak resident memory after the first round
// and at the end. Exits 1 when a round differs from the first.
#include <sys/resource.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "support/scripted_terminal.h"
#include "shell/eprog_run.h"
#include "sim/simulated_programmer.h"

namespace {

constexpr uint32_t imageBytes = 0x20000;
constexpr int socketsInGang = 8;

const char* const selectionFile =
    "Intel\r\n27010\r\n271000\r\n12.75V\r\n8 sockets\r\nquick-pulse\r\n6.25V\r\n128K\r\n\x1a";

struct RoundResult {
  std::vector<std::string> autoLines;  // rows 12 to 21 of the panel after AUTO
  std::string compareLine;             // row 13 after COMPARE
  int status = -1;
  std::vector<uint32_t> chipSums;      // per socket, over all cells
  bool operator==(const RoundResult&) const = default;
};

std::string panel_text(const TextScreen& s, int row) {
  std::string text = s.row_bytes(row).substr(41, 38);
  const size_t end = text.find_last_not_of(' ');
  return end == std::string::npos ? std::string() : text.substr(0, end + 1);
}

size_t open_files() {
  size_t n = 0;
  for (const auto& entry : std::filesystem::directory_iterator("/proc/self/fd")) {
    (void)entry;
    ++n;
  }
  return n;
}

long peak_rss_kib() {
  rusage usage{};
  getrusage(RUSAGE_SELF, &usage);
  return usage.ru_maxrss;
}

RoundResult one_round(const std::string& dir) {
  RoundResult result;
  SimulatedProgrammer sim;  // no folder: blank chips, nothing kept
  ScriptedTerminal terminal;
  Console console(terminal);
  EprogSettings settings;
  settings.dataDir = dir;
  terminal.keys("2img.bin\r0\r \x1b");
  terminal.keys("AY").then([&](const TextScreen& s) {
    for (int row = 12; row <= 21; ++row) result.autoLines.push_back(panel_text(s, row));
  });
  terminal.esc().keys("CY").then([&](const TextScreen& s) { result.compareLine = panel_text(s, 13); });
  terminal.esc().keys("Q");
  result.status = run_eprog(console, sim, settings, &sim).status;
  for (int s = 0; s < socketsInGang; ++s) {
    uint32_t sum = 0;
    if (const SimChip* chip = sim.chip(s))
      for (const uint8_t cell : chip->cells()) sum = sum * 31 + cell;
    result.chipSums.push_back(sum);
  }
  return result;
}

void print_result(const RoundResult& r) {
  for (const std::string& line : r.autoLines) std::printf("  | %s\n", line.c_str());
  std::printf("  COMPARE: %s, exit status %d\n", r.compareLine.c_str(), r.status);
}

}  // namespace

int main(int argc, char** argv) {
  const int rounds = argc > 1 ? std::atoi(argv[1]) : 100;
  if (rounds < 1) {
    std::fprintf(stderr, "usage: long_run [rounds]\n");
    return 2;
  }
  std::string dir = (std::filesystem::temp_directory_path() / "eprog-long-run-XXXXXX").string();
  if (!mkdtemp(dir.data())) {
    std::perror("long_run: mkdtemp");
    return 2;
  }
  {
    std::vector<char> image(imageBytes);
    for (uint32_t a = 0; a < imageBytes; ++a) image[a] = char((a * 7 + (a >> 9)) % 255);  // never FFh
    std::ofstream(dir + "/img.bin", std::ios::binary).write(image.data(), std::streamsize(image.size()));
    std::ofstream(dir + "/epp.dat", std::ios::binary) << selectionFile;
  }
  // LOAD takes the file name as typed, relative to the current folder.
  const std::filesystem::path before = std::filesystem::current_path();
  std::filesystem::current_path(dir);

  const size_t filesBefore = open_files();
  const auto start = std::chrono::steady_clock::now();
  RoundResult first;
  long rssAfterFirst_kib = 0;
  int failures = 0;
  for (int round = 1; round <= rounds; ++round) {
    const RoundResult r = one_round(dir);
    const size_t files = open_files();
    if (round == 1) {
      first = r;
      rssAfterFirst_kib = peak_rss_kib();
      std::printf("round 1 (%.2f s):\n",
                  std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count());
      print_result(r);
      const bool allOk = r.compareLine == " Ok !" && r.status == 0 && r.autoLines.size() == 10 &&
                         r.autoLines[2] == " NO.1 -- OK" && r.autoLines[9] == " NO.8 -- OK";
      if (!allOk) {
        std::printf("round 1 did not program and compare every socket\n");
        ++failures;
      }
    } else if (!(r == first)) {
      std::printf("round %d differs from round 1:\n", round);
      print_result(r);
      ++failures;
    }
    if (files != filesBefore) {
      std::printf("round %d: %zu files open instead of %zu\n", round, files, filesBefore);
      ++failures;
    }
  }
  const double total_s = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
  std::filesystem::current_path(before);
  std::filesystem::remove_all(dir);

  std::printf("%d rounds in %.1f s (%.2f s a round); peak memory %ld KiB after round 1, %ld KiB at the end\n",
              rounds, total_s, total_s / rounds, rssAfterFirst_kib, peak_rss_kib());
  if (failures) std::printf("%d rounds differed\n", failures);
  return failures ? 1 : 0;
}
