// SPDX-License-Identifier: GPL-3.0-or-later
// DIR on any typed text, in a folder of short, long, dotted and case-mixed names and a subfolder:
// the text is only ever parsed as [d:][path][filename][.ext][/P][/W] and listed, never run.
// Only a /P switch may hold the listing for a key, and the listing never carries a NUL.
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <string>

#include "fuzz_support.h"
#include "platform/dos_dir.h"

namespace {
const std::string& listing_dir() {
  static const std::string dir = [] {
    const TempDir& scratch = scratch_dir();
    std::error_code ec;
    std::filesystem::create_directories(scratch.file("dir/SUB"), ec);
    if (ec) std::abort();
    for (const char* name : {"IMAGE.BIN", "readme.txt", "LONGFILENAME.extension", "noext", ".hidden", "a b.c",
                             "Mixed.Case", "two.dots.here", "SUB/INNER.DAT"})
      scratch.write(std::string("dir/") + name, name);
    return scratch.file("dir");
  }();
  return dir;
}
}  // namespace

extern "C" int LLVMFuzzerInitialize(int* argc, char*** argv) {
  keep_artifacts_in_start_folder(argc, argv);
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  // The text as the DIR prompt hands it over: a C string, so it ends at a NUL.
  const std::string text(reinterpret_cast<const char*>(data), strnlen(reinterpret_cast<const char*>(data), size));
  int pauses = 0;
  DirOutput out;
  out.write = [](const std::string& chunk) {
    if (chunk.find('\0') != std::string::npos) std::abort();
  };
  out.wait_key = [&pauses] { ++pauses; };

  const WorkIn workIn(listing_dir());
  // A short page, so that a /P listing of this small folder pauses too.
  dos_dir(text, out, 3);
  if (pauses > 0 && text.find('/') == std::string::npos) std::abort();
  return 0;
}
