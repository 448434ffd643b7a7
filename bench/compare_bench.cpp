// SPDX-License-Identifier: GPL-3.0-or-later
// COMPARE listing 131072 differences (a 1-Mbit chip against a buffer that differs at every
// address) drawn into the real terminal this program runs in: run it in an 80 x 25 terminal (a
// smaller one only shows the size notice, and the figure means nothing), for example tmux
// without its status line, which would take a row:
//   echo 'set -g status off' > nostatus.conf
//   tmux -f nostatus.conf new-session -d -x 80 -y 25 'compare_bench 2>/tmp/compare_bench.txt'
// The figure (wall time of the run, from the Ready key to the key prompt) goes to stderr.
#include <sys/ioctl.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <deque>
#include <string>

#include "adapter/adapter_driver.h"
#include "catalogue/catalogue.h"
#include "bench/bench_type.h"
#include "operations/chip_commands.h"
#include "platform/abort.h"
#include "platform/ncurses_terminal.h"
#include "platform/none_ports.h"
#include "console/console.h"
#include "shell/eprog.h"

namespace {

// The real terminal draws; the keys come from a script, so that the run needs nobody to type.
class BenchTerminal : public Terminal {
 public:
  BenchTerminal(NcursesTerminal& real, std::string keys) : real_(real), keys_(keys.begin(), keys.end()) {}

  void present(const TextScreen& screen) override { real_.present(screen); }
  int read_key() override {
    if (keys_.empty()) throw ProgramAbort{0};
    const int key = keys_.front();
    keys_.pop_front();
    if (key == 'Y') start_ = std::chrono::steady_clock::now();
    if (key == ' ') listed_ = std::chrono::steady_clock::now();
    return key;
  }
  bool key_waiting() override { return real_.key_waiting(); }
  void beep() override {}
  void pause_ms(int) override {}
  void suspend() override {}
  void resume() override {}

  double listing_s() const { return std::chrono::duration<double>(listed_ - start_).count(); }

 private:
  NcursesTerminal& real_;
  std::deque<int> keys_;
  std::chrono::steady_clock::time_point start_{};
  std::chrono::steady_clock::time_point listed_{};
};


}  // namespace

int main() {
  // In a smaller terminal only the size notice is drawn, and the figure would mean nothing.
  winsize size{};
  if (ioctl(STDOUT_FILENO, TIOCGWINSZ, &size) != 0 || size.ws_col < 80 || size.ws_row < 25) {
    std::fprintf(stderr, "compare_bench: run it in a terminal of at least 80x25\n");
    return 1;
  }
  install_abort_signals();
  NonePorts ports;  // the chip reads FFh everywhere
  AdapterDriver driver(ports);
  driver.adapter_set_ports(0x280);
  driver.adapter_init();
  driver.set_skip_waits(true);

  double listing_s = 0;
  uint32_t sizeBytes = 0;
  {
    NcursesTerminal real("compare_bench");
    // Y starts the run, the blank answers the key prompt after the listing.
    BenchTerminal terminal(real, "Y ");
    Console console(terminal);
    Eprog e(console, driver);
    std::string error;
    if (!allocate_memory_buffer(e.buffer, 1, error)) {
      real.shutdown();
      std::fprintf(stderr, "compare_bench: %s\n", error.c_str());
      return 1;
    }
    MemoryBufferOwner owner(e.buffer);
    std::fill(e.buffer.lowHalf, e.buffer.lowHalf + e.buffer.sizeBytes, 0x00);
    sizeBytes = e.buffer.sizeBytes;
    const int intel = 5;
    choose_bench_type(e, intel, "27010");
    console.clear_window(0, 0, 24, 79);
    compare_command(e.operation_context());
    listing_s = terminal.listing_s();
    real.shutdown();
  }
  std::fprintf(stderr, "COMPARE, 27010, %u differences into the terminal: %.3f s wall (target under 3 s)\n",
               static_cast<unsigned>(sizeBytes), listing_s);
  return 0;
}
