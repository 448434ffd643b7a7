// SPDX-License-Identifier: GPL-3.0-or-later
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>
#include <string>

#include "buffer/buffer_commands.h"
#include "buffer/image_text.h"
#include "buffer_rig.h"
#include "support/other_user.h"

namespace {

// Runs the LOAD and SAVE commands from the first prompt to the last key, through a BufferRig that
// holds a buffer, a folder and a scripted terminal. A test first queues keys and, with then,
// checks of the screen at that point; run then plays the script through the command, and only
// afterwards are buffer, files, beeps and pauses examined. Scripts end with ESC, which leaves the
// command. The first part covers plain binary images and file handling, the second HEX and
// S-record files, chosen by the name's extension.
std::string pattern_bytes(size_t n) {
  std::string bytes(n, '\0');
  for (size_t i = 0; i < n; ++i) bytes[i] = char((i * 7 + 1) % 251);  // never FFh
  return bytes;
}

// LOAD -------------------------------------------------------------------------------------------

struct LoadCase {
  const char* label;
  // Picks the buffer size: the cases use 0 for 64K and 1 for 128K.
  uint16_t sizeIndex;
  size_t fileBytes;
  const char* typedStart;
  // The value typedStart must be read as, in hexadecimal; for "1g" that is 1, as reading stops at
  // the first character that is no digit.
  uint32_t start;
};

TEST(Load, StoresWholeRecordsPaddedWithFfAndLeavesTheRest) {
  const LoadCase cases[] = {
      {"100 bytes at 0", 0, 100, "0", 0},
      {"256 bytes at 0", 0, 256, "0", 0},
      {"empty file at 200", 0, 0, "200", 0x200},
      {"longer than the buffer", 0, 70000, "0", 0},
      {"at FFC0 in 64K", 0, 100, "FFC0", 0xffc0},
      {"at 10000 in 128K", 1, 300, "10000", 0x10000},
      {"a letter after the digit", 0, 10, "1g", 1},
  };
  for (const LoadCase& c : cases) {
    SCOPED_TRACE(c.label);
    BufferRig rig(c.sizeIndex);
    // Zero differs from the FFh used as padding, so padded bytes can be told from untouched ones.
    rig.fill(0x00);
    const std::string image = pattern_bytes(c.fileBytes);
    rig.dir.write("img.bin", image);
    rig.terminal.keys("img.bin\r").keys(c.typedStart).enter().then([](const TextScreen& s) {
      EXPECT_EQ(text_at(s, 11, 41, 4), "Ok !");
      EXPECT_EQ(text_at(s, 14, 43, 29), "Press any key to continue.   ");
    });
    // The space answers "Press any key"; the command then asks for a name again, and ESC leaves
    // it.
    rig.terminal.key(' ').esc();
    ASSERT_TRUE(rig.run(load_buffer_command));

    const uint32_t size = rig.buffer.sizeBytes;
    // Both ends stop at the buffer's size: of a 70000-byte file only the first 65536 bytes are
    // expected.
    const uint32_t dataEnd = std::min<uint64_t>(size, c.start + c.fileBytes);
    // One more record than the file fills is stored: 100 bytes take one record with 28 FFh, 256
    // bytes take three, the third being padding only, and an empty file at 200 still sets 200-27F
    // to FFh.
    const uint32_t recordsEnd = std::min<uint64_t>(size, c.start + (c.fileBytes / 128 + 1) * 128);
    for (uint32_t a = 0; a < size; ++a) {
      // The tests go upwards in address: below the start, file data, padding, then untouched
      // again.
      const uint8_t want = a < c.start ? 0x00 : a < dataEnd ? uint8_t(image[a - c.start]) : a < recordsEnd ? 0xff : 0x00;
      ASSERT_EQ(rig.at(a), want) << std::hex << "address " << a;
    }
    // One beep goes with success; the refusals tested below give two.
    EXPECT_EQ(rig.terminal.beeps(), 1);
  }
}

TEST(Load, StartingAddressOutOfRangeIsAskedAgain) {
  struct Refusal {
    uint16_t sizeIndex;
    const char* typed;
  };
  // 10000 and 20000 are the first addresses past a 64K and a 128K buffer. "g1" does not begin with
  // a hex digit, so there is no number to take, unlike "1g" above.
  for (const Refusal& c : {Refusal{0, "10000"}, Refusal{1, "20000"}, Refusal{0, "g1"}}) {
    SCOPED_TRACE(c.typed);
    BufferRig rig(c.sizeIndex);
    rig.dir.write("img.bin", "x");
    // The message stands through the pause; then the address is asked afresh, the name kept.
    rig.terminal.keys("img.bin\r").keys(c.typed).enter().then([](const TextScreen& s) {
      EXPECT_EQ(text_at(s, 8, 41, 31), "Enter buffer starting address :");
      EXPECT_EQ(text_at(s, 7, 41, 7), "img.bin");
      EXPECT_EQ(s.cursor_row(), 9);
    });
    // One ESC is enough at the address prompt: it ends the command without going through the name
    // prompt.
    rig.terminal.esc();
    ASSERT_TRUE(rig.run(load_buffer_command));
    EXPECT_EQ(rig.terminal.beeps(), 2);
    EXPECT_GE(rig.terminal.paused_ms(), 200);
    // The buffer still holds its initial FFh; the file's "x" was not loaded.
    EXPECT_EQ(rig.at(0), 0xff);
  }
}

// A FIFO without a writer is refused at once, not waited on at "Loading now...".
TEST(Load, MissingFileFolderFifoAndSocketAreNotFoundAndChangeNothing) {
  for (const char* name : {"nothing.bin", "sub", "sub/", "fifo", "socket"}) {
    SCOPED_TRACE(name);
    BufferRig rig;
    std::filesystem::create_directory(rig.dir.file("sub"));
    ASSERT_EQ(mkfifo(rig.dir.file("fifo").c_str(), 0644), 0);
    // Binding is what creates the socket's entry in the folder; the descriptor is kept open until
    // the command has run.
    const int sock = socket(AF_UNIX, SOCK_STREAM, 0);
    sockaddr_un address{};
    address.sun_family = AF_UNIX;
    std::snprintf(address.sun_path, sizeof address.sun_path, "%s", rig.dir.file("socket").c_str());
    ASSERT_EQ(bind(sock, reinterpret_cast<const sockaddr*>(&address), sizeof address), 0);
    // The address is asked for before the file is looked for, so even a missing name needs the 0
    // and a second Enter.
    rig.terminal.keys(name).keys("\r0\r").then([](const TextScreen& s) {
      EXPECT_EQ(text_at(s, 11, 41, 16), "FILE NOT FOUND !");
      EXPECT_EQ(text_at(s, 14, 43, 28), "Press any key to continue.  ");
    });
    rig.terminal.key(' ').esc();
    ASSERT_TRUE(rig.run(load_buffer_command));
    EXPECT_EQ(rig.terminal.beeps(), 2);
    for (uint32_t a = 0; a < 0x100; ++a) ASSERT_EQ(rig.at(a), 0xff);
    close(sock);
  }
}

// A character device is read like a file, behind a link too: /dev/zero fills the buffer.
TEST(Load, CharacterDeviceIsReadLikeAFile) {
  BufferRig rig;
  // The link gives the device a name inside the rig's folder that can be typed like any other.
  std::filesystem::create_symlink("/dev/zero", rig.dir.file("zero.bin"));
  rig.terminal.keys("zero.bin\r100\r").then([](const TextScreen& s) { EXPECT_EQ(text_at(s, 11, 41, 4), "Ok !"); });
  rig.terminal.key(' ').esc();
  ASSERT_TRUE(rig.run(load_buffer_command));
  // The byte just below the typed start 100 is untouched. The device has no end, so the load has
  // to stop by itself at the last byte of the buffer.
  EXPECT_EQ(rig.at(0xff), 0xff);
  EXPECT_EQ(rig.at(0x100), 0x00);
  EXPECT_EQ(rig.at(0xffff), 0x00);
}

// "é" is typed as code page 437 byte 82h; on disk the name is UTF-8. A file that an older program
// named with the byte itself is still found.
TEST(LoadSave, NamesTypedInCodePage437AreUtf8OnDisk) {
  // A hex escape takes in as many hex digits as follow it; here a "t" or a dot ends them, so the
  // literals need no splitting.
  const std::string typed = "\x82t\xe9.bin";  // "étΘ.bin"
  const std::string utf8 = "\xc3\xa9t\xce\x98.bin";
  {
    BufferRig rig;
    rig.terminal.keys(typed + "\r0\r80\r").then([](const TextScreen& s) { EXPECT_EQ(text_at(s, 13, 41, 4), "Ok !"); });
    rig.terminal.key(' ').esc();
    ASSERT_TRUE(rig.run(save_buffer_command));
    // A new file gets the UTF-8 name only; the typed bytes must not turn up as a second file.
    EXPECT_TRUE(rig.dir.exists(utf8));
    EXPECT_FALSE(rig.dir.exists(typed));
  }
  // The keys are the same in both rounds; only the name on disk differs, so the load has to try
  // both spellings.
  for (const std::string& onDisk : {utf8, typed}) {
    SCOPED_TRACE(onDisk);
    BufferRig rig;
    rig.dir.write(onDisk, "\x12");
    rig.terminal.keys(typed + "\r0\r").then([](const TextScreen& s) { EXPECT_EQ(text_at(s, 11, 41, 4), "Ok !"); });
    rig.terminal.key(' ').esc();
    ASSERT_TRUE(rig.run(load_buffer_command));
    EXPECT_EQ(rig.at(0), 0x12);
  }
}

TEST(Load, PromptsAndTheirLayout) {
  BufferRig rig;
  // Queued before any key, so this looks at the screen as the command first draws it.
  rig.terminal.then([](const TextScreen& s) {
    EXPECT_EQ(text_at(s, 4, 45, 8), "  LOAD :");
    EXPECT_EQ(text_at(s, 6, 41, 30), "Enter file name to be loaded :");
    EXPECT_EQ(text_at(s, 10, 41, 25), " <ESC> back to main menu.");
    EXPECT_EQ(s.at(17, 40).ch, 0xc0);  // the short panel's bottom-left corner
  });
  // Enter on an empty name does not go on: the name typed after it is still taken. No a.bin
  // exists, yet the address is asked for, since the file is not looked up at this point.
  rig.terminal.enter().keys("a.bin\r").then([](const TextScreen& s) {
    EXPECT_EQ(text_at(s, 8, 41, 31), "Enter buffer starting address :");
    EXPECT_EQ(text_at(s, 10, 41, 25), std::string(25, ' '));
    EXPECT_EQ(s.cursor_row(), 9);
  });
  // After ESC the prompt's row is blank: the command wipes its panel before it returns.
  rig.terminal.enter().esc().then([](const TextScreen& s) { EXPECT_EQ(text_at(s, 6, 41, 30), std::string(30, ' ')); });
  EXPECT_TRUE(rig.run(load_buffer_command));
}

// SAVE -------------------------------------------------------------------------------------------

struct SaveCase {
  uint16_t sizeIndex;
  const char* start;
  const char* end;
  // The start as a number, to find the buffer byte that the first byte of the file must equal.
  uint32_t startValue;
  size_t fileBytes;
};

TEST(Save, WritesRecordsWhileTheirFirstByteIsBelowTheEnd) {
  // Records are 128 bytes. For 100-180 the record at 100 is written, but the next one would begin
  // at 180, which is not below the end, so the file has 128 bytes; 100-17F gives the same. With
  // 100-100 not even the first is below the end, and an empty file results. At FFC0 in 64K only 64
  // bytes are left before the buffer ends, so the record is cut there.
  const SaveCase cases[] = {
      {0, "0", "FFFF", 0, 65536},   {0, "0", "7FFF", 0, 32768},
      {0, "100", "17F", 0x100, 128}, {0, "100", "180", 0x100, 128},
      {0, "100", "100", 0x100, 0},   {0, "FFC0", "FFFF", 0xffc0, 64},
      {1, "1FFC0", "1FFFF", 0x1ffc0, 64}, {1, "FFC0", "1003F", 0xffc0, 128},
  };
  for (const SaveCase& c : cases) {
    SCOPED_TRACE(std::string(c.start) + "-" + c.end);
    BufferRig rig(c.sizeIndex);
    // Mixing in the higher address bytes makes equal offsets in different pages differ: FFC0 holds
    // 3F and 1FFC0 holds 3E. A save from the wrong 64K half would show.
    for (uint32_t a = 0; a < rig.buffer.sizeBytes; ++a) rig.buffer.buffer_at(a) = uint8_t(a ^ (a >> 8) ^ (a >> 16));
    rig.terminal.keys("out.bin\r").keys(c.start).enter().keys(c.end).enter().then([](const TextScreen& s) {
      EXPECT_EQ(text_at(s, 12, 41, 13), "Saving now...");
      EXPECT_EQ(text_at(s, 13, 41, 4), "Ok !");
      EXPECT_EQ(text_at(s, 16, 43, 28), "Press any key to continue.  ");
    });
    rig.terminal.key(' ').esc();
    ASSERT_TRUE(rig.run(save_buffer_command));
    const std::string file = rig.dir.read("out.bin");
    ASSERT_EQ(file.size(), c.fileBytes);
    for (size_t i = 0; i < file.size(); ++i) ASSERT_EQ(uint8_t(file[i]), rig.at(c.startValue + uint32_t(i))) << i;
    EXPECT_EQ(rig.terminal.beeps(), 1);
  }
}

TEST(Save, EndAddressBelowStartOrBeyondTheBufferIsARangeError) {
  // FF lies below the start 100, 10000 is one past the 64K buffer, and "x" holds no number. An end
  // equal to the start is not an error, as the cases above show.
  for (const char* end : {"FF", "10000", "x"}) {
    SCOPED_TRACE(end);
    BufferRig rig;
    rig.terminal.keys("out.bin\r100\r").keys(end).enter().then([](const TextScreen& s) {
      EXPECT_EQ(text_at(s, 10, 41, 26), "Enter buffer end address :");
      // The start address stands; only the end is asked for again.
      EXPECT_EQ(text_at(s, 9, 41, 3), "100");
      EXPECT_EQ(s.cursor_row(), 11);
    });
    rig.terminal.esc();
    ASSERT_TRUE(rig.run(save_buffer_command));
    EXPECT_EQ(rig.terminal.beeps(), 2);
    // The file is not created before both addresses have been accepted.
    EXPECT_FALSE(rig.dir.exists("out.bin"));
  }
}

TEST(Save, AnExistingFileIsReplacedOnlyAfterYAndKeepsItsPermissions) {
  BufferRig rig;
  rig.dir.write("old.bin", "old contents");
  // Execute bits are absent and others get nothing, so the check at the end can tell these
  // permissions from the 0644 a new file commonly gets.
  chmod(rig.dir.file("old.bin").c_str(), 0640);
  // N: nothing written, straight back to the name prompt.
  rig.terminal.keys("old.bin\r0\r80\r").then([](const TextScreen& s) {
    EXPECT_EQ(text_at(s, 14, 41, 28), "FILE EXISTED! OVERRIDE(Y/N)?");
  });
  // A single key answers, without Enter. After N the name and both addresses have to be typed
  // again.
  rig.terminal.key('n').then([](const TextScreen& s) {
    EXPECT_EQ(text_at(s, 6, 41, 29), "Enter file name to be saved :");
    EXPECT_EQ(text_at(s, 13, 41, 4), "    ");
  });
  rig.terminal.keys("old.bin\r0\r80\ry").then([](const TextScreen& s) {
    EXPECT_EQ(text_at(s, 14, 41, 29), "FILE EXISTED! OVERRIDE(Y/N)?y");
    // The result moves down to row 15, because the question took the row below its usual place at
    // 13.
    EXPECT_EQ(text_at(s, 15, 41, 4), "Ok !");
    EXPECT_EQ(text_at(s, 16, 43, 28), "Press any key to continue.  ");
  });
  rig.terminal.key(' ').esc();
  ASSERT_TRUE(rig.run(save_buffer_command));
  // 0-80 is one record, as the next would begin at 80, and the buffer is still all FFh: 128 bytes
  // of FFh, with nothing left of the old contents.
  EXPECT_EQ(rig.dir.read("old.bin"), std::string(128, '\xff'));
  struct stat info {};
  ASSERT_EQ(stat(rig.dir.file("old.bin").c_str(), &info), 0);
  // The mask drops the file type and keeps the permission bits.
  EXPECT_EQ(info.st_mode & 07777, 0640u);
  EXPECT_EQ(std::distance(std::filesystem::directory_iterator(rig.dir.path()), {}), 1);  // no temporary left
}

TEST(Save, FailuresAreReportedInsteadOfOk) {
  // A folder that cannot take the file: the path runs through a plain file.
  {
    BufferRig rig;
    rig.dir.write("plain", "keep");
    // A path through a plain file fails for root too, so the case does not depend on who runs the
    // tests.
    rig.terminal.keys("plain/x.bin\r0\r80\r").then([](const TextScreen& s) {
      EXPECT_EQ(text_at(s, 13, 41, 32), "CAN NOT CREATE FILE ! NOT SAVED.");
    });
    rig.terminal.key(' ').esc();
    ASSERT_TRUE(rig.run(save_buffer_command));
    EXPECT_EQ(rig.terminal.beeps(), 2);
    EXPECT_EQ(rig.dir.read("plain"), "keep");
  }
  // DOS refused to write over a read-only file; so does SAVE, root included.
  {
    BufferRig rig;
    rig.dir.write("old.bin", "old contents");
    // The mode bits alone do not stop root from opening a file for writing, so the refusal
    // expected here cannot be left to the open call.
    chmod(rig.dir.file("old.bin").c_str(), 0444);
    rig.terminal.keys("old.bin\r0\r80\rY").then([](const TextScreen& s) {
      EXPECT_EQ(text_at(s, 15, 41, 32), "CAN NOT CREATE FILE ! NOT SAVED.");
    });
    rig.terminal.key(' ').esc();
    ASSERT_TRUE(rig.run(save_buffer_command));
    EXPECT_EQ(rig.terminal.beeps(), 2);
    EXPECT_EQ(rig.dir.read("old.bin"), "old contents");
  }
  // A full disk behind a device, which is written in place.
  {
    BufferRig rig;
    // The device exists, so the Y is needed. It can be opened, but writes to it fail for lack of
    // space, which is why a write error is expected and not a creation error.
    rig.terminal.keys("/dev/full\r0\r80\rY").then([](const TextScreen& s) {
      EXPECT_EQ(text_at(s, 15, 41, 29), "WRITE ERROR ! FILE NOT SAVED.");
    });
    rig.terminal.key(' ').esc();
    ASSERT_TRUE(rig.run(save_buffer_command));
    EXPECT_EQ(rig.terminal.beeps(), 2);
  }
}

// A file whose folder the user cannot write is still the user's to save over: in place. Root
// writes into any folder, so the save runs as an unprivileged user there.
TEST(Save, ReadOnlyFolderIsWrittenInPlace) {
  BufferRig rig;
  std::filesystem::create_directory(rig.dir.file("ro"));
  rig.dir.write("ro/old.bin", "old contents");
  ASSERT_EQ(chown(rig.dir.file("ro/old.bin").c_str(), unprivileged_uid(), unprivileged_gid()), 0);
  // Lets another user pass through the rig's folder to reach "ro".
  ASSERT_EQ(chmod(rig.dir.path().c_str(), 0755), 0);
  // As root, the folder belongs to root and the save runs as someone else, so its mode can stay.
  // Otherwise the folder is the user's own, and the write bit has to go.
  if (!running_as_root()) {
    ASSERT_EQ(chmod(rig.dir.file("ro").c_str(), 0555), 0);
  }
  bool saidOk = false;
  // The check sets a flag instead of using EXPECT, so that the screen's answer and the command's
  // result come back together in one bool.
  rig.terminal.keys("ro/old.bin\r0\r80\rY").then([&saidOk](const TextScreen& s) { saidOk = text_at(s, 15, 41, 4) == "Ok !"; });
  rig.terminal.key(' ').esc();
  const bool saved = as_unprivileged_user([&] { return rig.run(save_buffer_command) && saidOk; });
  // Write permission returns before the checks, so the folder's contents can be deleted again even
  // when one of them fails.
  chmod(rig.dir.file("ro").c_str(), 0755);
  EXPECT_TRUE(saved);
  EXPECT_EQ(rig.dir.read("ro/old.bin"), std::string(128, '\xff'));
  EXPECT_EQ(std::distance(std::filesystem::directory_iterator(rig.dir.file("ro")), {}), 1) << "no temporary left";
}

}  // namespace

// HEX and S-record files ---------------------------------------------------------------------------

namespace {

// The address alone determines the value, so a test can work out the expected byte without a copy
// of the buffer. The load test below repeats the formula; change both together.
void fill_pattern(BufferRig& rig) {
  for (uint32_t a = 0; a < rig.e.buffer.sizeBytes; ++a) rig.e.buffer.buffer_at(a) = uint8_t(a * 5 + 1);
}

struct RefusedFile {
  // Its extension selects the reader that the file goes through.
  const char* name;
  std::string text;
  const char* typedStart;
  const char* message;
};

TEST(LoadTextImage, ABadFileNamesItsLineAndLeavesTheBufferAsItWas) {
  const std::string good = ":040010001122334442\n";
  const RefusedFile cases[] = {
      {"sum.hex", good + ":040010001122334443\n:00000001FF\n", "0", "LINE 2: BAD CHECKSUM !"},
      {"char.hex", ":0400100011223G4442\n", "0", "LINE 1: BAD RECORD !"},
      {"type.hex", good + "\n:00000006FA\n", "0", "LINE 3: BAD RECORD !"},
      {"s4.s19", "S1070010112233443E\r\nS4030000FC\r\n", "0", "LINE 2: BAD RECORD !"},
      {"cut.hex", good + ":04001000112233\n", "0", "LINE 2: RECORD CUT SHORT !"},
      {"cut.s19", "S1070010112233", "0", "LINE 1: RECORD CUT SHORT !"},
      {"count.s19", "S0030000FC\nS1070010112233443E\nS5030002FA\nS9030000FC\n", "0", "LINE 3: WRONG RECORD COUNT !"},
      {"past.hex", good + ":04FFFE0001020304F5\n:00000001FF\n", "0", "LINE 2: 10000 BEYOND BUFFER !"},
      {"twice.hex", good + ":0100120099" "54\n:00000001FF\n", "0", "LINE 2: 00012 GIVEN TWO VALUES !"},
      {"past.s19", "S113FFF0000102030405060708090A0B0C0D0E0F85\n", "8", "LINE 1: 10000 BEYOND BUFFER !"},
      {"bin.hex", std::string("\x7f" "ELF\x02\x01\x01\0\0", 9), "0", "LINE 1: NOT AN INTEL HEX FILE !"},
      {"empty.hex", "", "0", "LINE 1: NOT AN INTEL HEX FILE !"},
      {"text.s19", "\n:040010001122334442\n", "0", "LINE 2: NOT AN S-RECORD FILE !"},
      {"noend.hex", good + good, "0", "LINE 3: END RECORD MISSING !"},
      {"dosend.hex", good + "\x1a:00000001FF\n", "0", "LINE 2: END RECORD MISSING !"},
      {"after.hex", good + ":00000001FF\n" + good, "0", "LINE 3: RECORD AFTER END RECORD !"},
      {"after.s19", "S1070010112233443E\nS9030000FC\nS1070010112233443E\n", "0", "LINE 3: RECORD AFTER END RECORD !"},
      {"long.hex", good + ":" + std::string(2000, '0') + "\n", "0", "LINE 2: RECORD TOO LONG !"},
      {"huge.s19", std::string(1000000, '\n') + "S1070010112233443E\n", "0", "FILE TOO LARGE !"},
  };
  for (const RefusedFile& c : cases) {
    SCOPED_TRACE(c.name);
    BufferRig rig;
    fill_pattern(rig);
    rig.dir.write(c.name, c.text);
    // The check refers to this string and runs inside rig.run, so the string must live until then;
    // it does, as both are in the same round of the loop.
    const std::string message = c.message;
    rig.terminal.keys(c.name).enter().keys(c.typedStart).enter().then([&message](const TextScreen& s) {
      // The blanks up to 38 columns show that nothing of "Loading now..." remains behind the
      // message. A message must not be longer than 38 characters, or the subtraction would wrap.
      EXPECT_EQ(text_at(s, 11, 41, 38), message + std::string(38 - message.size(), ' '));
      EXPECT_EQ(text_at(s, 12, 41, 38), std::string(38, ' '));
      EXPECT_EQ(text_at(s, 14, 43, 28), "Press any key to continue.  ");
    });
    rig.terminal.key(' ').esc();
    ASSERT_TRUE(rig.run(load_buffer_command));
    EXPECT_EQ(rig.terminal.beeps(), 2);
    // Covers the whole buffer: the good records ahead of the fault must not have been stored
    // either.
    for (uint32_t a = 0; a < rig.e.buffer.sizeBytes; ++a) ASSERT_EQ(rig.at(a), uint8_t(a * 5 + 1)) << std::hex << a;
  }
}

TEST(LoadTextImage, AGoodFileShowsWhereItLanded) {
  struct Landing {
    const char* name;
    std::string text;
    const char* typedStart;
    // Expected text of row 12; empty means that the row stays blank.
    const char* where;
  };
  // The typed start is included in what is shown: 8000 + 0010 gives 08010, and four bytes end at
  // 08013. A file without data is still a success.
  const Landing cases[] = {
      {"a.HEX", ":040010001122334442\n:00000001FF\n", "8000", "Loaded 08010-08013"},
      {"b.s19", "S0030000FC\nS5030000FC\n", "0", "Loaded no data"},
      {"c.bin", "plain bytes", "0", ""},  // a plain binary image lands where it was asked to
  };
  for (const Landing& c : cases) {
    SCOPED_TRACE(c.name);
    BufferRig rig;
    rig.dir.write(c.name, c.text);
    const std::string where = c.where;
    rig.terminal.keys(c.name).enter().keys(c.typedStart).enter().then([&where](const TextScreen& s) {
      EXPECT_EQ(text_at(s, 11, 41, 5), "Ok ! ");
      EXPECT_EQ(text_at(s, 12, 41, 38), where + std::string(38 - where.size(), ' '));
    });
    rig.terminal.key(' ').esc();
    ASSERT_TRUE(rig.run(load_buffer_command));
    EXPECT_EQ(rig.terminal.beeps(), 1);
  }
}

// SAVE writes the range by the name's extension; LOAD of that file at 0 gives it back.
TEST(SaveTextImage, WhatSaveWritesLoadsBackToTheSameRange) {
  // The second name is in upper case: the extension must select the format in SAVE just as it does
  // in LOAD.
  for (const char* name : {"out.hex", "out.S19"}) {
    SCOPED_TRACE(name);
    BufferRig from;
    fill_pattern(from);
    from.terminal.keys(name).keys("\r8000\r80FF\r").then([](const TextScreen& s) { EXPECT_EQ(text_at(s, 13, 41, 4), "Ok !"); });
    from.terminal.key(' ').esc();
    ASSERT_TRUE(from.run(save_buffer_command));
    // A HEX record starts with a colon and an S-record with S, so the first character tells which
    // writer was used.
    EXPECT_EQ(from.dir.read(name).substr(0, 1), image_format_for(name) == ImageFormat::intelHex ? ":" : "S");

    // A second rig with a fresh buffer, so the bytes found there can only come from the file.
    BufferRig to;
    to.dir.write(name, from.dir.read(name));
    // The file holds the addresses 8000-80FF itself, so 0 is typed; typing 8000 would move the
    // data up by that much again.
    to.terminal.keys(name).keys("\r0\r").then([](const TextScreen& s) {
      EXPECT_EQ(text_at(s, 12, 41, 18), "Loaded 08000-080FF");
    });
    to.terminal.key(' ').esc();
    ASSERT_TRUE(to.run(load_buffer_command));
    // Outside the range the fresh buffer's FFh must remain, so one byte too many at either end
    // would fail.
    for (uint32_t a = 0; a < to.e.buffer.sizeBytes; ++a)
      ASSERT_EQ(to.at(a), a >= 0x8000 && a <= 0x80ff ? from.at(a) : 0xff) << std::hex << a;
  }
}

}  // namespace
