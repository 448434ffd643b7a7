// SPDX-License-Identifier: GPL-3.0-or-later
// DEBUG MEMORY BUFFER: hands the live buffer to an outside tool. The buffer is a shared mapping of
// a memory file; a path to that file is handed to the tool, which then reads and writes the very
// bytes this program sees, at the offsets this screen shows.
//
// /proc/<pid>/fd/<fd> opens it for any program of the same user. After the real card's ports were
// opened as root and root was given up, the kernel no longer lets other programs into this one's
// /proc entries; the tool then gets the file as an inherited descriptor and opens it as
// /dev/fd/<fd>, its own.
#include <fcntl.h>
#include <sys/prctl.h>
#include <unistd.h>

#include <string>
#include <vector>

#include "buffer/buffer_commands.h"
#include "platform/run_program.h"
#include "platform/split_words.h"
#include "platform/key_codes.h"

namespace {
constexpr const char* defaultDebugger = "hexedit";

std::string buffer_file_path(int fd) {
  if (prctl(PR_GET_DUMPABLE) == 1) return "/proc/" + std::to_string(getpid()) + "/fd/" + std::to_string(fd);
  return "/dev/fd/" + std::to_string(fd);
}
}  // namespace

void debug_buffer_command(const BufferContext& ctx) {
  Console& con = ctx.console;
  const std::string path = buffer_file_path(ctx.buffer.fd);
  const int fdFlags = fcntl(ctx.buffer.fd, F_GETFD);
  if (fdFlags >= 0) fcntl(ctx.buffer.fd, F_SETFD, fdFlags & ~FD_CLOEXEC);
  con.clear_window(0, 0, 24, 79);
  con.put_text_at(0, 0, "First  64K memory buffer starting address at ");
  con.print("%s offset 00000\n", path.c_str());
  if (ctx.buffer.sizeBytes == 0x20000) {
    con.put_text_at(1, 0, "Second 64K memory buffer starting address at ");
    con.print("%s offset 10000\n", path.c_str());
  }
  con.print("\n");
  con.print("Key in  rds<CR>  and then enter the memory buffer  \n");
  con.print("starting address to get the correct DS.\n");
  con.print("----------------------------------------------------------\n\n");

  std::vector<std::string> argv = split_words(ctx.debuggerCommand);
  if (argv.empty()) argv.push_back(defaultDebugger);
  const std::string tool = argv.front();
  argv.push_back(path);
  for (;;) {
    con.suspend();
    const int result = run_program_wait(argv);
    con.resume();
    if (result != -1) return;
    con.print("Put %s in current drive\n", tool.c_str());
    con.print("And press any key to continue\n");
    con.print("Or press <ESC> to back to Main menu\n");
    if (con.read_menu_key() == keyEsc) return;
  }
}
