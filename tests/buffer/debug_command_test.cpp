// SPDX-License-Identifier: GPL-3.0-or-later
#include <sys/prctl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "buffer/buffer_commands.h"
#include "buffer_rig.h"

namespace {

// A stand-in for the hex editor: patches one byte of the file it is given, as the user would.
void write_tool(const TempDir& dir, const std::string& name, const std::string& body) {
  dir.write(name, "#!/bin/sh\n" + body + "\n");
  // The command starts the script as a program, which needs the execute permission.
  chmod(dir.file(name).c_str(), 0755);
}

// Writes its arguments to args.txt, one per line, then puts octal 132, which is 5Ah, at byte $1 of
// the file $2. bs=1 makes seek count in bytes, and without conv=notrunc dd would cut the buffer's
// file off at that offset. args.txt lands in the rig's folder, the current one.
const char* patchTool = R"(printf '%s\n' "$@" > args.txt
printf '\132' | dd of="$2" bs=1 seek=$1 conv=notrunc 2>/dev/null)";

// The path carries the number of this process, because /proc/self would mean the tool itself once
// the tool opens it.
std::string buffer_path(const BufferRig& rig) {
  return "/proc/" + std::to_string(getpid()) + "/fd/" + std::to_string(rig.buffer.fd);
}

TEST(DebugBuffer, ToolPatchesTheLiveBufferThroughTheShownPath) {
  for (const uint16_t sizeIndex : {0, 1}) {
    SCOPED_TRACE(sizeIndex);
    BufferRig rig(sizeIndex);
    write_tool(rig.dir, "patch", patchTool);
    // With 128 KiB the target lies in the second 64K, which shows that one path reaches both
    // halves.
    const uint32_t target = sizeIndex == 1 ? 0x10005 : 0x100;
    // Two blanks stand before the offset, yet args.txt must hold two arguments: a run of blanks
    // yields no empty one.
    rig.debuggerCommand = rig.dir.file("patch") + "  " + std::to_string(target);
    ASSERT_TRUE(rig.run(debug_buffer_command));
    EXPECT_EQ(rig.at(target), 0x5a);
    EXPECT_EQ(rig.at(target - 1), 0xff);
    EXPECT_EQ(rig.dir.read("args.txt"), std::to_string(target) + "\n" + buffer_path(rig) + "\n");
    EXPECT_EQ(rig.terminal.suspends(), 1);
    EXPECT_EQ(rig.terminal.resumes(), 1);

    const std::vector<std::string> rows = screen_rows(rig.console.screen());
    EXPECT_EQ(rows[0], "First  64K memory buffer starting address at " + buffer_path(rig) + " offset 00000");
    EXPECT_EQ(rows[1], sizeIndex == 1 ? "Second 64K memory buffer starting address at " + buffer_path(rig) + " offset 10000" : "");
    // The second half's row pushes the instructions down by one: they start at row 2 for 64 KiB
    // and at row 3 for 128 KiB.
    const size_t below = 2 + sizeIndex;  // the instructions follow a blank row
    EXPECT_EQ(rows[below - 1], "");
    EXPECT_EQ(rows[below], "Key in  rds<CR>  and then enter the memory buffer");
    EXPECT_EQ(rows[below + 1], "starting address to get the correct DS.");
    EXPECT_EQ(rows[below + 2], std::string(58, '-'));
  }
}

TEST(DebugBuffer, WithoutProcAccessTheToolOpensItsInheritedDescriptor) {
  BufferRig rig;
  write_tool(rig.dir, "patch", patchTool);
  rig.debuggerCommand = rig.dir.file("patch") + " 9";
  // A process that is not dumpable has its /proc entries closed to ordinary users, so the tool
  // could not open the usual path.
  prctl(PR_SET_DUMPABLE, 0);
  const bool returned = rig.run(debug_buffer_command);
  // Restored ahead of the assertion, which leaves the test at once when it fails and would keep
  // the setting for later tests.
  prctl(PR_SET_DUMPABLE, 1);
  ASSERT_TRUE(returned);
  const std::string path = "/dev/fd/" + std::to_string(rig.buffer.fd);
  EXPECT_EQ(rig.dir.read("args.txt"), "9\n" + path + "\n");
  EXPECT_EQ(rig.at(9), 0x5a);
}

TEST(DebugBuffer, MissingToolAsksAgainUntilEsc) {
  BufferRig rig;
  rig.debuggerCommand = "no-such-buffer-tool --flag";
  // The message names the program without its --flag. After a key the tool is tried again, and the
  // same message follows from row 9.
  rig.terminal.then([](const TextScreen& s) {
    const std::vector<std::string> rows = screen_rows(s);
    EXPECT_EQ(rows[6], "Put no-such-buffer-tool in current drive");
    EXPECT_EQ(rows[7], "And press any key to continue");
    EXPECT_EQ(rows[8], "Or press <ESC> to back to Main menu");
  });
  rig.terminal.key(' ').then([](const TextScreen& s) {
    EXPECT_EQ(screen_rows(s)[9], "Put no-such-buffer-tool in current drive");
  });
  rig.terminal.esc();
  EXPECT_TRUE(rig.run(debug_buffer_command));
  EXPECT_EQ(rig.terminal.pending(), 0u);
}

TEST(DebugBuffer, RetryFindsTheToolOnceItIsThere) {
  BufferRig rig;
  rig.debuggerCommand = rig.dir.file("late") + " 7";
  // The tool is created while the message waits for a key, so the first attempt fails and the one
  // after the blank succeeds.
  rig.terminal.then([&rig](const TextScreen&) { write_tool(rig.dir, "late", patchTool); }).key(' ');
  EXPECT_TRUE(rig.run(debug_buffer_command));
  EXPECT_EQ(rig.at(7), 0x5a);
}

TEST(DebugBuffer, TheSettingIsNeverHandedToAShell) {
  BufferRig rig;
  // A shell would run true and then both touch commands in the current folder, which is the rig's.
  // Here no such program is found, and the Esc answers the message about it.
  rig.debuggerCommand = "true;touch${IFS}pwned $(touch pwned2)";
  rig.terminal.esc();
  EXPECT_TRUE(rig.run(debug_buffer_command));
  EXPECT_FALSE(rig.dir.exists("pwned"));
  EXPECT_FALSE(rig.dir.exists("pwned2"));
}

}  // namespace
