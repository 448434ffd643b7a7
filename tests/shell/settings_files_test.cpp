// SPDX-License-Identifier: GPL-3.0-or-later
#include "shell/settings_files.h"

#include <gtest/gtest.h>

#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <filesystem>
#include <random>
#include <string>

#include "catalogue/catalogue.h"
#include "catalogue/selected_type.h"
#include "catalogue/selection.h"
#include "support/eprog_fixture.h"
#include "support/other_user.h"
#include "support/temp_dir.h"

namespace {

std::string dos_lines(std::initializer_list<const char*> lines) {
  std::string s;
  for (const char* l : lines) s += std::string(l) + "\r\n";
  return s + '\x1a';
}

Selection intel_27256_one_socket() {
  Selection s;
  s.manufacturer = 5;
  set_selection_text(s.manufacturerText, "Intel");
  set_selection_text(s.type, "27256");
  s.family = index_of(Family::f27256);
  set_selection_text(s.familyText, "27256");
  s.vpp = index_of(Vpp::v12_5);
  set_selection_text(s.vppText, "12.5V");
  s.gang = 0;
  set_selection_text(s.gangText, "1 socket");
  s.algorithm = index_of(Algorithm::intelligent);
  set_selection_text(s.algorithmText, "intelligent");
  s.vcc = index_of(Vcc::v6_0);
  set_selection_text(s.vccText, "6.0V");
  s.typeSelected = true;
  return s;
}

void expect_same(const Selection& a, const Selection& b) {
  EXPECT_EQ(a.manufacturer, b.manufacturer);
  EXPECT_STREQ(a.manufacturerText, b.manufacturerText);
  EXPECT_STREQ(a.type, b.type);
  EXPECT_EQ(a.family, b.family);
  EXPECT_STREQ(a.familyText, b.familyText);
  EXPECT_EQ(a.vpp, b.vpp);
  EXPECT_STREQ(a.vppText, b.vppText);
  EXPECT_EQ(a.gang, b.gang);
  EXPECT_STREQ(a.gangText, b.gangText);
  EXPECT_EQ(a.algorithm, b.algorithm);
  EXPECT_STREQ(a.algorithmText, b.algorithmText);
  EXPECT_EQ(a.vcc, b.vcc);
  EXPECT_STREQ(a.vccText, b.vccText);
  EXPECT_EQ(a.bufferSize, b.bufferSize);
  EXPECT_STREQ(a.bufferSizeText, b.bufferSizeText);
  EXPECT_EQ(a.typeSelected, b.typeSelected);
}

TEST(SelectionFile, WritesTheDosTextBytes) {
  EXPECT_EQ(format_selection_text(intel_27256_one_socket()),
            dos_lines({"Intel", "27256", "27256", "12.5V", "1 socket", "intelligent", "6.0V", "64K"}));
}

TEST(SelectionFile, EveryCatalogueTypeRoundTrips) {
  for (int m = 0; m < manufacturerCount; ++m)
    for (int t = 0; t < typeCounts[m]; ++t) {
      const DeviceType& d = device_type(m, t);
      Selection s;
      s.manufacturer = uint16_t(m);
      set_selection_text(s.manufacturerText, manufacturerNames[m]);
      set_selection_text(s.type, d.name);
      s.family = index_of(d.family);
      set_selection_text(s.familyText, familyNames[s.family]);
      s.vpp = index_of(d.vpp);
      set_selection_text(s.vppText, vppTexts[s.vpp]);
      s.gang = 7;
      set_selection_text(s.gangText, gangTexts[7]);
      s.algorithm = index_of(d.algorithm);
      set_selection_text(s.algorithmText, algorithmTexts[s.algorithm]);
      s.vcc = index_of(Vcc::v6_25);
      set_selection_text(s.vccText, vccTexts[s.vcc]);
      s.bufferSize = 1;
      set_selection_text(s.bufferSizeText, "128K");
      s.typeSelected = true;
      Selection back;
      parse_selection_text(back, format_selection_text(s));
      SCOPED_TRACE(std::string(manufacturerNames[m]) + " " + d.name);
      // Includes NEC's two family-12 types, whose family text "spare" is shared with family 11.
      expect_same(back, s);
      // The catalogue entry is found again, for the simulated sockets.
      ASSERT_NE(selected_type(back), nullptr);
      EXPECT_STREQ(selected_type(back)->name, d.name);
    }
}

TEST(SelectionFile, BlankFieldsComeBackWithTheirInitialValues) {
  // Written after a manufacturer change without a new type.
  Selection back;
  parse_selection_text(back, dos_lines({"AMD", " ", "27256", "   ", "1", "   ", "    ", "64K"}));
  EXPECT_EQ(back.manufacturer, 1);
  EXPECT_FALSE(back.typeSelected);
  EXPECT_EQ(selected_type(back), nullptr);
  EXPECT_STREQ(back.vppText, " ");
  EXPECT_EQ(back.vpp, 1);
  EXPECT_EQ(back.algorithm, 2);
  EXPECT_EQ(back.vcc, 1);
  EXPECT_STREQ(back.gangText, "1");
  EXPECT_EQ(back.family, 4);
}

TEST(SelectionFile, LinesAndTypeRules) {
  struct Case {
    std::string bytes;
    const char* type;
    bool selected;
  } cases[] = {
      {"Intel\n\n", "", true},                               // an empty type line still counts as selected
      {"Intel\nNOT-A-CHIP\n", "NOT-A-CHIP", true},           // unknown types keep their text
      {"Intel\n 123456789012345678901234\n", " 123456789012345678", true},  // cut to 19 characters
      {" \r\n \r\n", " ", false},
      // A file that exists but holds no lines still gives a type line, an empty one.
      {"", "", true},
      {"\x1a" "Intel\n27256\n", "", true},                   // Ctrl-Z ends the file at once
      // A line stops after 255 characters: the line break of one that long reads as an empty line.
      {std::string(255, 'x') + "\r\n27256\r\n", "", true},
  };
  for (const Case& c : cases) {
    Selection s;
    parse_selection_text(s, c.bytes);
    EXPECT_STREQ(s.type, c.type);
    EXPECT_EQ(s.typeSelected, c.selected);
  }
}

TEST(SelectionFile, SpareFamilyFollowsTheTypeAsKept) {
  // A NUL ends the kept type text; the family must follow that text, or the file written back
  // would restore another family.
  Selection s;
  parse_selection_text(s, std::string("NEC\r\n27(C)256C/D\0\0\r\nspare\r\n", 27));
  EXPECT_STREQ(s.type, "27(C)256C/D");
  EXPECT_EQ(s.family, 12);
  Selection again;
  parse_selection_text(again, format_selection_text(s));
  EXPECT_EQ(again.family, 12);
}

TEST(SelectionFile, DamagedBytesNeverCrashAndKeepUnmatchedFields) {
  std::mt19937 rng(42);
  for (int round = 0; round < 300; ++round) {
    std::string bytes(rng() % 3000, '\0');
    for (char& c : bytes) c = char(rng() % 4 == 0 ? '\n' : rng());
    Selection s;
    parse_selection_text(s, bytes);
    EXPECT_LT(s.manufacturer, manufacturerCount);
    EXPECT_LT(s.family, familyCount);
    EXPECT_LT(s.bufferSize, bufferSizeCount);
    EXPECT_LT(std::strlen(s.type), size_t(selectionTextSize));
  }
  Selection s;
  parse_selection_text(s, std::string("Intel\0junk\r\n", 12));
  EXPECT_EQ(s.manufacturer, 0);
}

TEST(SetupRecord, JumperDigitGivesTheIoBase) {
  EXPECT_EQ(io_base_from_setup_record(std::string("53") + std::string(14, '\0')), 0x280);
  EXPECT_EQ(io_base_from_setup_record("1"), 0x200);
  EXPECT_EQ(io_base_from_setup_record("8"), 0x2e0);
  EXPECT_EQ(io_base_from_setup_record("9"), 0);
  EXPECT_EQ(io_base_from_setup_record(""), 0);
  EXPECT_EQ(io_base_from_setup_record(std::string(1, '\0')), 0);
}

// A disk that fills after the first 10 bytes of a write.
ssize_t full_after_10(int fd, const void* data, size_t count) {
  if (lseek(fd, 0, SEEK_CUR) >= 10) {
    errno = ENOSPC;
    return -1;
  }
  return ::write(fd, data, count < 10 ? count : 10);
}

// The selection written at quit, over what may be in the folder: a failed write keeps the old
// file byte for byte; a link is followed only when it and its target are the user's.
TEST(SelectionFile, SavingAtQuitNeverLosesTheOldFileNorWritesThroughAForeignLink) {
  const std::string oldFile = dos_lines({"AMD", "2764", "2764", "12.5V", "2 sockets", "quick pulse", "6.0V", "128K"});
  const std::string big(100'000, 'b');
  const struct {
    const char* what;
    bool needsRoot;
    ImageWriter::WriteCall writeCall;
    void (*plant)(const TempDir& dir, const std::string& oldFile, const std::string& big);
    bool saved;
    const char* eppDatAfter;     // "old", "new"
    const char* targetAfter;     // "big", "new" or "" (no target)
    bool eppDatStillALink;
  } cases[] = {
      {"write fails with a full disk", false, full_after_10,
       [](const TempDir& d, const std::string& old, const std::string&) { d.write("epp.dat", old); }, false, "old",
       "", false},
      {"link planted by another owner", true, nullptr,
       [](const TempDir& d, const std::string&, const std::string& big) {
         d.write("big.file", big);
         std::filesystem::create_symlink("big.file", d.file("epp.dat"));
         EXPECT_EQ(lchown(d.file("epp.dat").c_str(), otherUid, otherGid), 0);
       },
       true, "new", "big", false},
      {"own link to another owner's file", true, nullptr,
       [](const TempDir& d, const std::string&, const std::string& big) {
         d.write("big.file", big);
         EXPECT_EQ(chown(d.file("big.file").c_str(), otherUid, otherGid), 0);
         std::filesystem::create_symlink("big.file", d.file("epp.dat"));
       },
       true, "new", "big", false},
      {"own link to an own file", false, nullptr,
       [](const TempDir& d, const std::string&, const std::string& big) {
         d.write("big.file", big);
         std::filesystem::create_symlink("big.file", d.file("epp.dat"));
       },
       true, "new", "new", true},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    if (c.needsRoot && !running_as_root()) continue;
    EprogFixture f;
    TempDir dir;
    f.e.settings.dataDir = dir.path();
    f.e.selection = intel_27256_one_socket();
    c.plant(dir, oldFile, big);
    std::string error;
    EXPECT_EQ(save_selection_file(f.e, error, c.writeCall), c.saved) << error;
    const std::string newFile = format_selection_text(f.e.selection);
    EXPECT_EQ(dir.read("epp.dat"), std::string(c.eppDatAfter) == "old" ? oldFile : newFile);
    if (*c.targetAfter) {
      EXPECT_EQ(dir.read("big.file"), std::string(c.targetAfter) == "big" ? big : newFile);
    }
    EXPECT_EQ(std::filesystem::is_symlink(dir.file("epp.dat")), c.eppDatStillALink);
    EXPECT_EQ(std::distance(std::filesystem::directory_iterator(dir.path()), {}), *c.targetAfter ? 2 : 1)
        << "no temporary file left";
  }
}

// Settings files are read only when they are regular files: a FIFO without a writer would hold
// the start on a blank screen, a link to /dev/zero would be read for ever. Either counts as no
// file, and the start-up values stay.
TEST(SettingsFiles, OnlyRegularFilesAreRead) {
  const struct {
    const char* what;
    void (*plant)(const std::string& path);
  } cases[] = {
      {"FIFO", [](const std::string& p) { ASSERT_EQ(mkfifo(p.c_str(), 0644), 0); }},
      {"link to /dev/zero", [](const std::string& p) { std::filesystem::create_symlink("/dev/zero", p); }},
      {"folder", [](const std::string& p) { std::filesystem::create_directory(p); }},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    TempDir dir;
    c.plant(dir.file("epp.dat"));
    c.plant(dir.file("SETUP.DAT"));
    EprogFixture fresh;
    EprogFixture f;
    f.e.settings.dataDir = dir.path();
    load_selection_file(f.e);
    expect_same(f.e.selection, fresh.e.selection);
    read_setup_file(f.e);
    EXPECT_EQ(f.e.flags.ioBase, fresh.e.flags.ioBase);
    EXPECT_EQ(read_io_base(dir.path()), 0x280);
  }
}

}  // namespace
