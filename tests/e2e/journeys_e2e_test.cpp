// SPDX-License-Identifier: GPL-3.0-or-later
// Every command of the main menu in a real terminal, and the way back out of each with ESC: the
// selection menus and the pin test menu, the buffer tools with an outside tool standing in for the
// debugger, and the six chip operations on the simulated programmer.
#include <gtest/gtest.h>

#include <string>

#include "eprog_session.h"

namespace {

TEST(Journeys, SelectionMenusPinTestAndBufferSize) {
  EprogTerminal t;
  ASSERT_TRUE(t.start()) << t.screen();

  // No type chosen yet: every chip operation says so and goes back after one key.
  ASSERT_TRUE(t.type("B", " Type not selected !")) << t.screen();
  ASSERT_TRUE(t.type(" ", mainPrompt));
  ASSERT_TRUE(at_main_menu(t)) << t.screen();

  ASSERT_TRUE(t.type("M", "MANUFACTURER :")) << t.screen();
  ASSERT_TRUE(t.type("6", "* MFG.: Intel")) << t.screen();
  ASSERT_TRUE(escape_to_main_menu(t)) << t.screen();

  ASSERT_TRUE(t.type("T", "TYPE :")) << t.screen();
  ASSERT_TRUE(t.type("G", "* TYP.: 27256")) << t.screen();
  ASSERT_TRUE(escape_to_main_menu(t)) << t.screen();

  ASSERT_TRUE(t.type("5", "GANG SIZE :")) << t.screen();
  ASSERT_TRUE(t.type("2", "* ZIP.: 2 sockets")) << t.screen();
  ASSERT_TRUE(escape_to_main_menu(t)) << t.screen();

  ASSERT_TRUE(t.type("6", "PROG. ALGORITHM :")) << t.screen();
  ASSERT_TRUE(t.type("6", "*PROG.: quick-pulse")) << t.screen();
  EXPECT_NE(t.row(2).find("# VCC.: 6.25V"), std::string::npos) << t.screen();
  ASSERT_TRUE(t.type("4", "*PROG.: intelligent")) << t.screen();
  ASSERT_TRUE(escape_to_main_menu(t)) << t.screen();

  // The pin test menu is not listed, and answers x as X.
  EXPECT_EQ(t.screen().find("X."), std::string::npos);
  ASSERT_TRUE(t.type("x", "TESTING :")) << t.screen();
  ASSERT_TRUE(t.type("1", "pin 30 =(0-1.2)/5")) << t.screen();
  t.tmux().send_keys(" ");
  t.tmux().send_keys(" ");
  ASSERT_TRUE(t.tmux().wait_for("  SELECT NUMBER ?", screenWait));
  ASSERT_TRUE(t.type("3", "12.5/12.75/13.0/21/25")) << t.screen();
  t.tmux().send_keys("        ");
  ASSERT_TRUE(escape_to_main_menu(t)) << t.screen();

  // The same buffer size again changes nothing; a new one saves and ends the program at once.
  ASSERT_TRUE(t.type("7", "BUFFER SIZE :")) << t.screen();
  ASSERT_TRUE(t.type("1", "64K NOW.")) << t.screen();
  ASSERT_TRUE(escape_to_main_menu(t)) << t.screen();
  ASSERT_TRUE(t.type("7", "BUFFER SIZE :")) << t.screen();
  ASSERT_TRUE(t.type("2", "128K NOW.")) << t.screen();
  t.tmux().send_key("Escape");
  ASSERT_TRUE(t.tmux().wait_exit(screenWait)) << t.screen();
  EXPECT_EQ(t.tmux().exit_status(), 0);
  EXPECT_EQ(t.dir.read("epp.dat"), selection_file("Intel", "27256", "27256", "12.5V", 2, "intelligent", "6.0V", "128K"));
}

TEST(Journeys, BufferToolsWithAnOutsideTool) {
  EprogTerminal t;
  const std::string image = test_image_bytes(0x8000);
  t.dir.write("img.bin", image);
  // The stand-in debugger writes "PATCH" into the buffer at 20h through the path it is given and
  // notes its arguments; the shell words in its command line must reach it as plain text.
  const std::string tool = t.write_script("tool.sh",
                                          "for last; do :; done\n"
                                          "printf '%s\\n' \"$@\" > args.txt\n"
                                          "printf PATCH | dd of=\"$last\" bs=1 seek=32 conv=notrunc 2>/dev/null\n");
  const std::string shellWords = "$(touch${IFS}made1) ;touch${IFS}made2 `touch${IFS}made3` |touch>made4";
  ASSERT_TRUE(t.start({{"EPROG_DEBUGGER", tool + " " + shellWords}})) << t.screen();

  ASSERT_TRUE(t.type("1", "DIR command format is :")) << t.screen();
  ASSERT_TRUE(t.type("*.BIN\r", "1 File(s)")) << t.screen();
  ASSERT_TRUE(t.type("; touch made5\r", "Too many parameters")) << t.screen();
  ASSERT_TRUE(escape_to_main_menu(t)) << t.screen();

  ASSERT_TRUE(t.type("2", "Enter file name to be loaded :")) << t.screen();
  ASSERT_TRUE(t.type("none.bin\r0\r", "FILE NOT FOUND !")) << t.screen();
  ASSERT_TRUE(t.type(" ", "Enter file name to be loaded :")) << t.screen();
  ASSERT_TRUE(t.type("img.bin\r0\r", "Ok !")) << t.screen();
  ASSERT_TRUE(t.type(" ", "Enter file name to be loaded :")) << t.screen();
  ASSERT_TRUE(escape_to_main_menu(t)) << t.screen();

  // The tool is done long before a screen could be looked at: its notes show that it ran.
  t.tmux().send_keys("4");
  ASSERT_TRUE(t.wait_file("args.txt")) << t.screen();
  ASSERT_TRUE(at_main_menu(t)) << t.screen();
  EXPECT_EQ(t.dir.read("args.txt").substr(0, shellWords.size() + 1),
            "$(touch${IFS}made1)\n;touch${IFS}made2\n`touch${IFS}made3`\n|touch>made4\n");

  ASSERT_TRUE(t.type("D", "Command syntax")) << t.screen();
  ASSERT_TRUE(t.type("d 20,2f\r", "00020  50 41 54 43 48")) << t.screen();
  ASSERT_TRUE(t.type("e 30\r4142\r", "-")) << t.screen();
  ASSERT_TRUE(t.type("d 30,3f\r", "00030  41 42")) << t.screen();
  t.tmux().send_keys("q\r");
  ASSERT_TRUE(at_main_menu(t)) << t.screen();

  std::string patched = image.substr(0, 0x100);
  patched.replace(0x20, 5, "PATCH");
  patched.replace(0x30, 2, "AB");
  ASSERT_TRUE(t.type("3", "Enter file name to be saved :")) << t.screen();
  ASSERT_TRUE(t.type("out.bin\r0\r100\r", "Ok !")) << t.screen();
  ASSERT_TRUE(t.type(" ", "Enter file name to be saved :")) << t.screen();
  ASSERT_TRUE(t.type("out.bin\r0\r80\r", "FILE EXISTED! OVERRIDE(Y/N)?")) << t.screen();
  ASSERT_TRUE(t.type("n", "Enter file name to be saved :")) << t.screen();
  ASSERT_TRUE(escape_to_main_menu(t)) << t.screen();
  EXPECT_EQ(t.dir.read("out.bin"), patched);

  ASSERT_TRUE(t.quit()) << t.screen();
  for (const char* made : {"made1", "made2", "made3", "made4", "made5", "touch", "$(touch${IFS}made1)"})
    EXPECT_FALSE(t.dir.exists(made)) << made;
}

TEST(Journeys, DebuggerThatCannotStartAsksAgainUntilEsc) {
  EprogTerminal t;
  ASSERT_TRUE(t.start({{"EPROG_DEBUGGER", "no-such-tool;touch made"}})) << t.screen();
  ASSERT_TRUE(t.type("4", "Put no-such-tool;touch in current drive")) << t.screen();
  ASSERT_TRUE(t.tmux().wait_for("Or press <ESC> to back to Main menu", screenWait)) << t.screen();
  t.tmux().send_keys(" ");
  ASSERT_TRUE(t.tmux().wait_for("Put no-such-tool;touch in current drive\nAnd press any key to continue\n"
                                "Or press <ESC> to back to Main menu\nPut no-such-tool;touch",
                                screenWait))
      << t.screen();
  ASSERT_TRUE(escape_to_main_menu(t)) << t.screen();
  ASSERT_TRUE(t.quit());
  EXPECT_FALSE(t.dir.exists("made"));
}

TEST(Journeys, ChipOperationsOnTheSimulator) {
  EprogTerminal t;
  t.dir.write("epp.dat", intel27256);
  t.dir.write("img.bin", test_image_bytes(0x8000));
  ASSERT_TRUE(t.start()) << t.screen();
  ASSERT_TRUE(t.type("2img.bin\r0\r", "Ok !")) << t.screen();
  t.tmux().send_keys(" ");
  ASSERT_TRUE(escape_to_main_menu(t)) << t.screen();

  ASSERT_TRUE(t.type("B", "Ready to check (Y/C/<ESC>)?")) << t.screen();
  ASSERT_TRUE(t.type("Y", " NO.1 -- OK")) << t.screen();
  // The range prompts, left with ESC at the first one.
  ASSERT_TRUE(t.type("C", "CHIP  STARTING  ADR: ")) << t.screen();
  t.tmux().send_key("Escape");
  ASSERT_TRUE(t.wait_rows([](const std::vector<std::string>& rows) {
    return rows[12].find("CHIP") == std::string::npos && rows[11].find("Ready to check (Y/C/<ESC>)?  ") != std::string::npos;
  })) << t.screen();
  ASSERT_TRUE(escape_to_main_menu(t)) << t.screen();

  ASSERT_TRUE(t.type("P", "Ready (Yes/Even/Odd/C/<ESC>)?")) << t.screen();
  ASSERT_TRUE(t.type("Y", " NO.1 -- OK")) << t.screen();
  EXPECT_NE(t.row(13).find("Verifying ....."), std::string::npos);
  ASSERT_TRUE(escape_to_main_menu(t)) << t.screen();

  ASSERT_TRUE(t.type("V", "   VERIFY :")) << t.screen();
  ASSERT_TRUE(t.type("Y", " NO.1 -- OK")) << t.screen();
  ASSERT_TRUE(escape_to_main_menu(t)) << t.screen();

  // The chip now holds the image: AUTO's blank check refuses it at its first byte.
  ASSERT_TRUE(t.type("A", "   AUTO :")) << t.screen();
  ASSERT_TRUE(t.type("Y", " NO.1 -- Error at 0")) << t.screen();
  ASSERT_TRUE(escape_to_main_menu(t)) << t.screen();

  ASSERT_TRUE(t.type("C", "   COMPARE :")) << t.screen();
  ASSERT_TRUE(t.type("Y", " Ok !")) << t.screen();
  ASSERT_TRUE(escape_to_main_menu(t)) << t.screen();

  ASSERT_TRUE(t.type("R", "   READ :")) << t.screen();
  ASSERT_TRUE(t.type("Y", " Ok !")) << t.screen();
  ASSERT_TRUE(escape_to_main_menu(t)) << t.screen();

  // One buffer byte changed: COMPARE lists it on a screen of its own.
  ASSERT_TRUE(t.type("D", "Command syntax")) << t.screen();
  t.tmux().send_keys("e 5\r3a\rq\r");
  ASSERT_TRUE(at_main_menu(t)) << t.screen();
  ASSERT_TRUE(t.type("C", "   COMPARE :")) << t.screen();
  ASSERT_TRUE(t.type("Y", "Press any key to back to main menu")) << t.screen();
  const std::string listing = t.screen();
  EXPECT_EQ(listing.substr(0, 11), "Error at :\n");
  const char chipByte[3] = {"0123456789ABCDEF"[uint8_t(test_image(6)[5]) >> 4],
                            "0123456789ABCDEF"[uint8_t(test_image(6)[5]) & 15], 0};
  EXPECT_NE(listing.find(std::string("0005:") + chipByte + "-(0005:3A)"), std::string::npos) << listing;
  t.tmux().send_keys(" ");
  ASSERT_TRUE(at_main_menu(t)) << t.screen();
  ASSERT_TRUE(t.quit()) << t.screen();
}

TEST(Journeys, NoCardErrorScreenQuitsWithoutSaving) {
  EprogTerminal t;
  ASSERT_TRUE(t.start({{"EPROG_ADAPTER", "none"}}, "Press Q to quit or <CR> to DEMO only .....")) << t.screen();
  EXPECT_NE(t.row(5).find("***   Error identification !   ***"), std::string::npos) << t.screen();
  t.tmux().send_keys("xq");
  ASSERT_TRUE(t.tmux().wait_exit(screenWait)) << t.screen();
  EXPECT_EQ(t.tmux().exit_status(), 0);
  EXPECT_FALSE(t.dir.exists("epp.dat"));
}

}  // namespace
