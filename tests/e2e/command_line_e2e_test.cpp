// SPDX-License-Identifier: GPL-3.0-or-later
// eprog with a command, as a script runs it: the built binary in a folder of its own with a
// simulation folder of its own, its report and exit status read back.
#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <sstream>
#include <string>
#include <vector>

#include <csignal>

#include "eprog_session.h"
#include "platform/card_lock.h"
#include "support/lock_holder.h"
#include "support/process_run.h"
#include "support/run_command.h"
#include "trace_values.h"

namespace {

using Env = std::vector<std::pair<std::string, std::string>>;

// A folder for the run, a simulation folder for its chips.
struct Rig {
  TempDir dir;
  // The simulated chips keep their contents here between runs, so successive eprog calls on one
  // Rig work on the same chips. A test that needs fresh chips needs a new Rig.
  TempDir simDir;

  ProcessResult eprog(const std::vector<std::string>& args, Env env = {}) const {
    // The simulator folder goes in front, so the variables a test passes come after it.
    env.insert(env.begin(), {"EPROG_SIM_DIR", simDir.path()});
    // The program runs inside dir, so relative names such as image.bin or trace.vcd refer to files
    // there.
    return run_process(EPROG_BINARY, args, dir.path(), env);
  }
};

const std::vector<std::string> intel27256x4 = {"--maker", "intel", "--type", "27256", "--gang", "4"};

// The first list is taken by value, so the shared selection constant stays unchanged when options
// are added to it.
std::vector<std::string> with(std::vector<std::string> args, const std::vector<std::string>& more) {
  args.insert(args.end(), more.begin(), more.end());
  return args;
}

// The line breaks are dropped, and one at the very end adds no empty entry, so the size is the
// number of report lines.
std::vector<std::string> lines(const std::string& text) {
  std::vector<std::string> out;
  std::istringstream in(text);
  for (std::string line; std::getline(in, line);) out.push_back(line);
  return out;
}

TEST(CommandLine, AutoThenReadGivesTheImageBackByteForByte) {
  Rig r;
  // 8000h bytes fill a 27256 exactly, so the whole chip is compared when it is read back.
  const std::string image = test_image_bytes(0x8000);
  r.dir.write("image.bin", image);
  const ProcessResult programmed = r.eprog(with({"auto", "image.bin"}, intel27256x4));
  ASSERT_EQ(programmed.status, 0) << programmed.out << programmed.err;
  // stderr is no terminal here: no progress bar.
  EXPECT_EQ(programmed.err, "");
  const std::vector<std::string> report = lines(programmed.out);
  // The six lines are a heading, one line per socket and the summary. That makes the index of a
  // socket's line equal to its number.
  ASSERT_EQ(report.size(), 6u) << programmed.out;
  for (int s = 1; s <= 4; ++s) EXPECT_EQ(report[size_t(s)], "socket " + std::to_string(s) + ": ok");
  EXPECT_EQ(report[5], "auto: all 4 sockets ok");

  const ProcessResult read = r.eprog(with({"read", "back.bin"}, intel27256x4));
  ASSERT_EQ(read.status, 0) << read.out << read.err;
  // Comparing inside EXPECT_TRUE keeps a mismatch from printing two 32K binary strings.
  EXPECT_TRUE(r.dir.read("back.bin") == image);
  // A second READ replaces the file.
  ASSERT_EQ(r.eprog(with({"read", "back.bin", "--range", "0-FF"}, intel27256x4)).status, 0);
  // The range end is inclusive, so 0-FF gives 100h bytes. The exact comparison also shows that
  // nothing of the longer earlier file is left behind them.
  EXPECT_TRUE(r.dir.read("back.bin") == image.substr(0, 0x100));
  // The command line never writes epp.dat.
  EXPECT_FALSE(r.dir.exists("epp.dat"));
}

// A 16-bit target's image: the even bytes go to one chip, the odd bytes to the other, and READ
// of a lane writes the words back whole.
TEST(CommandLine, ALaneTakesEveryOtherBufferByte) {
  Rig r;
  // A lane uses every other byte, so a 27256 of 8000h bytes needs an image of 10000h.
  const std::string image = test_image_bytes(0x10000);
  r.dir.write("image.bin", image);
  ASSERT_EQ(r.eprog(with({"auto", "image.bin", "--lane", "odd"}, intel27256x4)).status, 0);
  const ProcessResult read = r.eprog(with({"read", "back.bin", "--lane", "odd"}, intel27256x4));
  ASSERT_EQ(read.status, 0) << read.out << read.err;
  const std::string back = r.dir.read("back.bin");
  ASSERT_EQ(back.size(), image.size());
  // Only the odd addresses are compared, since the chips were programmed with no other bytes of
  // the image.
  for (size_t a = 1; a < image.size(); a += 2) ASSERT_EQ(back[a], image[a]) << a;
  // The chip itself holds the odd bytes one after the other.
  const ProcessResult plain = r.eprog(with({"read", "chip.bin"}, intel27256x4));
  ASSERT_EQ(plain.status, 0) << plain.out << plain.err;
  const std::string chip = r.dir.read("chip.bin");
  ASSERT_EQ(chip.size(), 0x8000u);
  // Chip address a holds buffer byte 2a + 1: address 0 has byte 1, and 7FFFh has byte FFFFh.
  for (size_t a = 0; a < chip.size(); ++a) ASSERT_EQ(chip[a], image[2 * a + 1]) << a;
}

TEST(CommandLine, AHexImageComesBackAsTheSameData) {
  Rig r;
  r.dir.write("image.bin", test_image_bytes(0x8000));
  std::string output;
  // The hex file comes from srec_cat, so the loader is tested against another program's output and
  // not against eprog's own writer.
  ASSERT_EQ(run_command("cd " + r.dir.path() + " && srec_cat image.bin -binary -o image.hex -intel", output), 0)
      << output;
  ASSERT_EQ(r.eprog(with({"auto", "image.hex"}, intel27256x4)).status, 0);
  const ProcessResult read = r.eprog(with({"read", "back.hex"}, intel27256x4));
  ASSERT_EQ(read.status, 0) << read.out << read.err;
  // srec_cmp compares addresses and data, so the two files may split their records differently.
  EXPECT_EQ(run_command("cd " + r.dir.path() + " && srec_cmp back.hex -intel image.hex -intel", output), 0) << output;
}

TEST(CommandLine, EveryChipCommandOnProgrammedChips) {
  Rig r;
  const std::string image = test_image_bytes(0x8000);
  r.dir.write("image.bin", image);
  std::string other = image;
  // Addresses 100h to 163h are 100 bytes, and inverting guarantees that each one differs.
  for (size_t a = 0x100; a < 0x164; ++a) other[a] = char(~other[a]);
  r.dir.write("other.bin", other);
  // The chips are programmed once, and the cases below all work on them. The auto case must
  // therefore leave them unchanged, because the compare cases after it still expect the original
  // image.
  ASSERT_EQ(r.eprog(with({"program", "image.bin"}, intel27256x4)).status, 0);

  // With a limit of 3, compare lists 0100 to 0102 and counts the other 97. The last case starts at
  // 200h, beyond the final difference at 163h; its buffer start keeps chip and file addresses
  // aligned.
  const struct {
    std::vector<std::string> args;
    int status;
    std::vector<const char*> says;
  } cases[] = {
      {{"verify", "image.bin"}, 0, {"socket 4: ok", "verify: all 4 sockets ok"}},
      {{"verify", "other.bin"}, 1, {"socket 1: error at 0x0100 (verify)", "4 of 4 sockets failed"}},
      {{"blank"}, 1, {"(blank check)", "blank: 4 of 4 sockets failed"}},
      // Nothing is programmed over chips that are not blank.
      {{"auto", "image.bin"}, 1, {"not blank; nothing programmed"}},
      {{"compare", "other.bin", "--max-differences", "3"}, 1,
       {"socket 1: 100 differences, the first at 0x0100", "  0102:", "  ... and 97 more", "compare: 100 differences"}},
      {{"compare", "image.bin"}, 0, {"compare: no differences"}},
      {{"compare", "other.bin", "--range", "200-7FFF", "--buffer-start", "200"}, 0, {"no differences"}},
  };
  for (const auto& k : cases) {
    const ProcessResult run = r.eprog(with(k.args, intel27256x4));
    EXPECT_EQ(run.status, k.status) << k.args[0] << "\n" << run.out << run.err;
    for (const char* text : k.says) EXPECT_NE(run.out.find(text), std::string::npos) << text << "\n" << run.out;
  }
}

TEST(CommandLine, ProgressOnATerminalAndSigtermEndsWithTheSuppliesOff) {
  // The program runs in a terminal here, unlike in the Rig tests, because the progress bar is not
  // drawn when stderr is no terminal.
  EprogTerminal t;
  // 20000h bytes are the full size of a 27010.
  t.dir.write("image.bin", test_image_bytes(0x20000));
  ASSERT_TRUE(t.start({{"EPROG_SIM_SPEED", "1"}, {"EPROG_TRACE", "trace.vcd"}}, "program     [", EPROG_BINARY,
                      {"program", "image.bin", "--maker", "Intel", "--type", "27010", "--gang", "8"}))
      << t.screen();
  // The bar of the programming pass with its time left.
  ASSERT_TRUE(t.wait_rows([](const std::vector<std::string>& rows) {
    // The name, the percentage and the time left must stand in the same row. Waiting for them
    // makes sure that the signal arrives during the programming pass and not while the program is
    // still starting.
    for (const std::string& row : rows) {
      if (row.rfind("program     [", 0) == 0 && row.find("% ") != std::string::npos && row.find("left") != std::string::npos)
        return true;
    }
    return false;
  })) << t.screen();
  const pid_t pid = t.program_pid();
  ASSERT_GT(pid, 0);
  ASSERT_EQ(::kill(pid, SIGTERM), 0);
  ASSERT_TRUE(t.tmux().wait_exit(screenWait)) << t.screen();
  // 143 is 128 + 15, the usual shell status for an end by SIGTERM.
  EXPECT_EQ(t.tmux().exit_status(), 143);
  EXPECT_NE(t.screen().find("stopped by signal 15; the supplies are off"), std::string::npos) << t.screen();

  // The trace is read only after the program has ended, so its last values show how the card was
  // left.
  expect_vpp_was_on_and_is_off(t.dir.read("trace.vcd"));
}

TEST(CommandLine, ASocketFaultIsNamedInTextAndJsonAlike) {
  // Two runs on the same fresh chips with the same fault: one reports in text, one in JSON.
  const std::string image = test_image_bytes(0x8000);
  std::string text;
  nlohmann::json json;
  for (const bool asJson : {false, true}) {
    // Each run gets its own Rig. With a shared one the second auto would find the chips programmed
    // by the first and stop at the blank check.
    Rig r;
    // The fault is set up before eprog starts, and only for socket 3, so the other three show how
    // a good socket is reported beside a failed one.
    r.simDir.write("sockets.conf", "socket 3 fault stuck 0x0012 0x00\n");
    r.dir.write("image.bin", image);
    const ProcessResult run = r.eprog(with({"auto", "image.bin"}, with(intel27256x4, asJson ? std::vector<std::string>{"--json"} : std::vector<std::string>{})));
    EXPECT_EQ(run.status, 1) << run.out << run.err;
    if (asJson) {
      json = nlohmann::json::parse(run.out);
    } else {
      text = run.out;
    }
  }
  EXPECT_NE(text.find("socket 3: error at 0x0012"), std::string::npos) << text;
  EXPECT_EQ(json["status"], 1);
  const std::vector<std::string> report = lines(text);
  ASSERT_EQ(json["sockets"].size(), 4u);
  for (const auto& socket : json["sockets"]) {
    const int number = socket["socket"];
    // The expected text line is rebuilt from the JSON fields, so the test fails when the two
    // reports disagree about a socket.
    std::string expected = "socket " + std::to_string(number) + ": ";
    if (socket["ok"]) {
      expected += json["programmed"] ? "ok" : "blank, not programmed";
    } else {
      char address[16];
      // JSON carries the address as a number, the text as at least four hex digits: 18 becomes
      // 0x0012.
      std::snprintf(address, sizeof address, "0x%04X", socket["error_address"].get<unsigned>());
      expected += std::string("error at ") + address + " (" + socket["pass"].get<std::string>() + ")";
    }
    EXPECT_EQ(report.at(size_t(number)), expected);
  }
  // The array counts from 0, so index 2 is socket 3, the one with the fault.
  EXPECT_EQ(json["sockets"][2]["error_address"], 0x12);
  EXPECT_EQ(json["selection"]["type"], "27256");
  EXPECT_EQ(json["range"]["chip_end"], 0x7fff);
  for (const auto& pass : json["passes"]) {
    // Card time must be above zero for each pass, while wall time may be zero.
    EXPECT_GT(pass["card_s"].get<double>(), 0) << pass["pass"];
    EXPECT_GE(pass["wall_s"].get<double>(), 0) << pass["pass"];
  }
}

TEST(CommandLine, UsageAndFileErrorsEndWith2BeforeAnyPortAccess) {
  Rig r;
  // The file exists and is readable, so the cases that name it fail because of their arguments.
  r.dir.write("image.bin", std::string(0x100, '\x5a'));
  // The third case gives no selection, and the folder has no epp.dat to take one from. The range
  // 0-8000 ends just one address beyond the chip, and the dot is a directory, which exists but
  // cannot be read as an image.
  const struct {
    std::vector<std::string> args;
    const char* says;
  } cases[] = {
      {{"auto"}, "FILE"},
      {{"auto", "image.bin", "--frobnicate"}, "--frobnicate"},
      {{"auto", "image.bin"}, "no type selected"},
      {with({"auto", "image.bin"}, {"--maker", "Intel", "--type", "27C265"}), "closest: 27C256"},
      {with({"auto", "image.bin", "--range", "0-8000"}, intel27256x4), "past the 27256's last address 7FFF"},
      {with({"auto", "missing.bin"}, intel27256x4), "missing.bin: cannot be read"},
      {with({"verify", "."}, intel27256x4), ".: cannot be read"},
      {{"list", "Nobody"}, "no such maker"},
  };
  for (const auto& k : cases) {
    // Tracing is switched on in these runs so that the absence of the trace file means something.
    const ProcessResult run = r.eprog(k.args, {{"EPROG_TRACE", "trace.vcd"}});
    EXPECT_EQ(run.status, 2) << k.says << "\n" << run.err;
    EXPECT_NE(run.err.find(k.says), std::string::npos) << run.err;
    EXPECT_TRUE(run.out.empty()) << run.out;
    // The trace is opened with the ports: no file, no port access.
    EXPECT_FALSE(r.dir.exists("trace.vcd")) << k.says;
  }
}

// Another eprog on the card: refused with status 2 before any port access, or with --wait told
// once and run when the holder lets go (or ended by Ctrl-C while it waits).
TEST(CommandLine, ACardInUseEndsWith2UnlessToldToWait) {
  Rig r;
  // The helper process takes the lock that belongs to this Rig's simulator folder, and its process
  // number must appear in eprog's message.
  LockHolder holder(sim_lock_path(r.simDir.path()));
  ASSERT_GT(holder.pid, 0);
  const std::string inUse =
      "eprog: the programmer at " + r.simDir.path() + " is in use by process " + std::to_string(holder.pid);

  const ProcessResult refused = r.eprog(with({"blank"}, intel27256x4), {{"EPROG_TRACE", "trace.vcd"}});
  EXPECT_EQ(refused.status, 2);
  EXPECT_EQ(refused.err, inUse + "\n");
  EXPECT_TRUE(refused.out.empty()) << refused.out;
  EXPECT_FALSE(r.dir.exists("trace.vcd"));

  // Waiting runs, their output in files: the pane may be gone before it is read. The first is
  // given up with Ctrl-C, the second gets the card when the holder ends.
  const auto start_waiting = [&](EprogTerminal& t) {
    // The exec replaces the shell by eprog, so the process that gets the signal and the exit
    // status read later are eprog's own. The binary arrives as $0 and the selection as the
    // remaining arguments.
    return t.start({{"EPROG_SIM_DIR", r.simDir.path()}}, "", "/bin/sh",
                   {"-c", "exec \"$0\" blank --wait \"$@\" > report.txt 2> stderr.txt", EPROG_BINARY, "--maker",
                    "intel", "--type", "27256", "--gang", "4"}) &&
           t.wait_rows([&](const std::vector<std::string>&) {
             // Both streams go to files, so the screen rows are ignored and the file is polled.
             // The exact match also fails if the message is written twice.
             return t.dir.read("stderr.txt") == inUse + "; waiting for it (Ctrl-C gives up)\n";
           });
  };
  EprogTerminal givenUp;
  ASSERT_TRUE(start_waiting(givenUp)) << givenUp.dir.read("stderr.txt");
  const pid_t pid = givenUp.program_pid();
  ASSERT_GT(pid, 0);
  ASSERT_EQ(::kill(pid, SIGINT), 0);
  ASSERT_TRUE(givenUp.tmux().wait_exit(screenWait)) << givenUp.screen();
  // 130 is 128 + 2, the usual shell status for an end by SIGINT.
  EXPECT_EQ(givenUp.tmux().exit_status(), 130);
  EXPECT_EQ(givenUp.dir.read("report.txt"), "");

  EprogTerminal waiting;
  ASSERT_TRUE(start_waiting(waiting)) << waiting.dir.read("stderr.txt");
  // The report must still be empty here, before the holder is told to quit; otherwise the run
  // would not have waited for the card.
  EXPECT_EQ(waiting.dir.read("report.txt"), "");
  holder.tell_to_quit();
  ASSERT_TRUE(waiting.tmux().wait_exit(screenWait)) << waiting.screen();
  EXPECT_EQ(waiting.tmux().exit_status(), 0) << waiting.dir.read("stderr.txt");
  EXPECT_NE(waiting.dir.read("report.txt").find("blank: all 4 sockets ok"), std::string::npos)
      << waiting.dir.read("report.txt");
}

// The card itself, not a socket: no identification answer, or a chip that overloads Vpp.
TEST(CommandLine, CardProblemsAreStatus3WithTheReason) {
  const struct {
    Env env;
    const char* socketsConf;
    const char* says;
  } cases[] = {
      {{{"EPROG_ADAPTER", "none"}}, "", "does not answer its identification at I/O base 280H"},
      {{{"EPROG_TRACE", "trace.vcd"}}, "socket 2 fault overcurrent vpp\n", "over current at 0x0000; the supplies are off"},
  };
  for (const auto& k : cases) {
    Rig r;
    r.simDir.write("sockets.conf", k.socketsConf);
    r.dir.write("image.bin", test_image_bytes(0x8000));
    const ProcessResult run = r.eprog(with({"program", "image.bin"}, intel27256x4), k.env);
    EXPECT_EQ(run.status, 3) << run.out << run.err;
    // The two reasons are looked for in both streams together, so this test does not fix which one
    // carries them.
    EXPECT_NE((run.out + run.err).find(k.says), std::string::npos) << run.out << run.err;
    // Only the overcurrent case asks for a trace; the missing adapter case has no supply state to
    // check.
    if (!r.dir.exists("trace.vcd")) continue;
    // Vcc and Vpp off at the end (base+4 idle FAh).
    const std::vector<int> supply = trace_values(r.dir.read("trace.vcd"), "base4_supply");
    // This has to stop the test on an empty list, as back() on an empty vector is undefined.
    ASSERT_FALSE(supply.empty());
    EXPECT_EQ(supply.back(), 0xfa);
  }
}

TEST(CommandLine, HelpVersionAndList) {
  Rig r;
  const struct {
    const char* binary;
    std::vector<std::string> args;
    const char* says;
  } cases[] = {
      {EPROG_BINARY, {"--version"}, "eprog 1.0\n"},
      {EPROG_BINARY, {"--help"}, "Exit status"},
      {EPROG_BINARY, {"compare", "--help"}, "--max-differences"},
      {EPROG_BINARY, {"list", "xicor"}, "Xicor       2864A"},
      {SETUP_BINARY, {"--version"}, "eprog-setup 1.0\n"},
      {SETUP_BINARY, {"--help"}, "SETUP.DAT"},
  };
  for (const auto& k : cases) {
    // These calls bypass the Rig's helper, so no simulator folder is set for them, and one of the
    // two programs is the setup tool.
    const ProcessResult run = run_process(k.binary, k.args, r.dir.path());
    EXPECT_EQ(run.status, 0) << k.says;
    EXPECT_NE(run.out.find(k.says), std::string::npos) << run.out;
  }
  // An argument that the setup tool does not accept gives status 2, the same as a usage error in
  // eprog.
  EXPECT_EQ(run_process(SETUP_BINARY, {"now"}, r.dir.path()).status, 2);
}

TEST(CommandLine, TheMenusSelectionIsTheDefault) {
  EprogTerminal t;
  ASSERT_TRUE(t.start()) << t.screen();
  // Intel 27C256 (quick-pulse, 12.75 V) in the TYPE menu, 2 sockets.
  ASSERT_TRUE(t.type("M", "MANUFACTURER :")) << t.screen();
  ASSERT_TRUE(t.type("6", "* MFG.: Intel")) << t.screen();
  ASSERT_TRUE(t.type(" ", "TYPE :")) << t.screen();
  ASSERT_TRUE(t.type("H", "* TYP.: 27C256")) << t.screen();
  ASSERT_TRUE(t.key("Escape", "SELECT WHICH NUMBER ?")) << t.screen();
  // Two keys in one go: 5 at the main menu, then 2 for two sockets.
  ASSERT_TRUE(t.type("52", "* ZIP.: 2 sockets")) << t.screen();
  ASSERT_TRUE(t.key("Escape", "SELECT WHICH NUMBER ?")) << t.screen();
  ASSERT_TRUE(t.quit()) << t.screen();
  // The settings are read after the menus have quit, and kept to compare with the file after the
  // command-line run.
  const std::string eppDat = t.dir.read("epp.dat");
  ASSERT_FALSE(eppDat.empty());

  t.dir.write("image.bin", test_image_bytes(0x8000));
  // The run uses the folders of the menu session and names no maker, type or gang, so the values
  // checked below can only come from its epp.dat.
  const ProcessResult run =
      run_process(EPROG_BINARY, {"auto", "image.bin", "--json"}, t.dir.path(), {{"EPROG_SIM_DIR", t.simDir.path()}});
  ASSERT_EQ(run.status, 0) << run.out << run.err;
  const nlohmann::json j = nlohmann::json::parse(run.out);
  EXPECT_EQ(j["selection"]["maker"], "Intel");
  EXPECT_EQ(j["selection"]["type"], "27C256");
  EXPECT_EQ(j["selection"]["gang"], 2);
  EXPECT_EQ(j["selection"]["algorithm"], "quick-pulse");
  EXPECT_EQ(j["selection"]["vpp"], "12.75V");
  EXPECT_EQ(j["sockets"].size(), 2u);
  // The file must be the same byte for byte: the command line takes its defaults from it but does
  // not write it back.
  EXPECT_EQ(t.dir.read("epp.dat"), eppDat);
}

}  // namespace
