// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/dos_names.h"

#include <gtest/gtest.h>

#include <filesystem>

#include "support/temp_dir.h"

namespace {
namespace fs = std::filesystem;

struct DosNames : ::testing::Test {
  TempDir temp;
  fs::path dir{temp.path()};
  void touch(const std::string& name) const { temp.write(name, name); }
  std::string resolve(const std::string& name) const { return resolve_dos_name(dir.string(), name); }
};

TEST_F(DosNames, FindsAnyCaseAndPrefersTheExactOne) {
  EXPECT_EQ(resolve("SETUP.DAT"), (dir / "SETUP.DAT").string()) << "nothing there: the name as given";
  touch("Setup.Dat");
  EXPECT_EQ(resolve("SETUP.DAT"), (dir / "Setup.Dat").string());
  EXPECT_EQ(resolve("setup.dat"), (dir / "Setup.Dat").string());
  touch("setup.dat");
  EXPECT_EQ(resolve("setup.dat"), (dir / "setup.dat").string());
  EXPECT_EQ(resolve("SETUP.DAT"), (dir / "Setup.Dat").string()) << "of several, the first in byte order";
  // One letter fewer or more than an existing name is no match: the name comes back as given.
  EXPECT_EQ(resolve("setup.da"), (dir / "setup.da").string());
  EXPECT_EQ(resolve("setup.datx"), (dir / "setup.datx").string());
}

TEST_F(DosNames, DirectoryForms) {
  touch("EPP.DAT");
  // A slash already at the folder's end is not doubled.
  EXPECT_EQ(resolve_dos_name(dir.string() + "/", "epp.dat"), dir.string() + "/EPP.DAT");
  EXPECT_EQ(resolve_dos_name((dir / "missing").string(), "epp.dat"), (dir / "missing" / "epp.dat").string());
  EXPECT_EQ(resolve_dos_name("", "no-such-file-here"), "no-such-file-here");
}
}  // namespace
