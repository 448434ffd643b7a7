// SPDX-License-Identifier: GPL-3.0-or-later
// LOAD of any plain binary file at any starting address, into a 64 KiB and a 128 KiB buffer,
// either through the transfer itself (load_image_file) or through the LOAD command with its prompts
// typed in.
//
// Input: byte 0 bit 0 picks the buffer size (128 KiB when set), bit 1 the command; bytes 1-3 the
// starting address (taken modulo the buffer size, as the prompt refuses anything beyond it); the
// rest is the file.
//
// The buffer must receive whole 128-byte records from the start on, the last one padded with FFh,
// as far as the buffer reaches; every other byte keeps its contents.
#include <cstdint>
#include <cstdio>
#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <string>
#include <vector>

#include "adapter/adapter_driver.h"
#include "buffer/buffer_commands.h"
#include "buffer/load_save.h"
#include "fuzz_support.h"
#include "platform/abort.h"
#include "platform/none_ports.h"
#include "shell/eprog.h"

namespace {
constexpr uint32_t halfBytes = 0x10000;
constexpr const char* imageName = "IMAGE.BIN";

// What the buffer holds before the load: a pattern that is not the FFh of the padding, so that a
// byte stored where no record belongs shows.
const std::vector<uint8_t>& before() {
  static const std::vector<uint8_t> bytes = [] {
    std::vector<uint8_t> b(2 * halfBytes);
    for (uint32_t a = 0; a < b.size(); ++a) b[a] = uint8_t(a * 13 + 5);
    return b;
  }();
  return bytes;
}

// After the load: one record more than the whole records of the file (the short, possibly empty,
// last one padded with FFh) from start on, cut at the buffer's end.
std::vector<uint8_t> expected_after(uint32_t bytes, uint32_t start, const std::string& file) {
  std::vector<uint8_t> after(before().begin(), before().begin() + bytes);
  const uint64_t recordsEnd = uint64_t(start) + (file.size() / 128 + 1) * 128;
  const uint32_t end = uint32_t(std::min<uint64_t>(recordsEnd, bytes));
  for (uint32_t a = start; a < end; ++a) after[a] = a - start < file.size() ? uint8_t(file[a - start]) : 0xff;
  return after;
}

// Runs the LOAD command in the scratch folder: the name, the address in hex, a key after "Ok !",
// then ESC at the next name prompt.
void load_through_command(Eprog& e, ScriptedTerminal& terminal, uint32_t start) {
  char address[8];
  std::snprintf(address, sizeof address, "%X", start);
  terminal.then(check_screen).keys(std::string(imageName) + "\r");
  terminal.then(check_screen).keys(std::string(address) + "\r");
  terminal.then([](const TextScreen& s) {
    check_screen(s);
    if (s.row_bytes(11).compare(41, 4, "Ok !") != 0) std::abort();
  });
  terminal.key(' ').then(check_screen).esc();

  try {
    const WorkIn workIn(scratch_dir().path());
    load_buffer_command(e.buffer_context());
  } catch (const ProgramAbort&) {
    std::abort();
  }
  if (terminal.pending() != 0) std::abort();
}
}  // namespace

extern "C" int LLVMFuzzerInitialize(int* argc, char*** argv) {
  keep_artifacts_in_start_folder(argc, argv);
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (size < 4) return 0;
  const bool large = data[0] & 1;
  const bool command = data[0] & 2;
  const uint32_t bytes = large ? 2 * halfBytes : halfBytes;
  const uint32_t start = (uint32_t(data[1]) << 16 | uint32_t(data[2]) << 8 | data[3]) % bytes;
  const std::string file(reinterpret_cast<const char*>(data + 4), size - 4);
  scratch_dir().write(imageName, file);

  ScriptedTerminal terminal;
  Console console(terminal);
  NonePorts ports;
  AdapterDriver driver(ports);
  Eprog e(console, driver);
  // Two separate blocks of exactly 64 KiB, so that a step past either half is a sanitizer report.
  const std::unique_ptr<uint8_t[]> low(new uint8_t[halfBytes]);
  const std::unique_ptr<uint8_t[]> high(large ? new uint8_t[halfBytes] : nullptr);
  std::memcpy(low.get(), before().data(), halfBytes);
  if (large) std::memcpy(high.get(), before().data() + halfBytes, halfBytes);
  e.buffer.lowHalf = low.get();
  e.buffer.highHalf = high.get();
  e.buffer.sizeBytes = bytes;
  e.selection.bufferSize = large ? 1 : 0;

  if (command) {
    load_through_command(e, terminal, start);
  } else if (!load_image_file(e.buffer, scratch_dir().file(imageName).c_str(), start).ok()) {
    std::abort();
  }

  const std::vector<uint8_t> after = expected_after(bytes, start, file);
  if (std::memcmp(low.get(), after.data(), halfBytes) != 0) std::abort();
  if (large && std::memcmp(high.get(), after.data() + halfBytes, halfBytes) != 0) std::abort();
  return 0;
}
