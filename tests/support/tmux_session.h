// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// A program under test in a real terminal: tmux runs it detached in a window of exactly 80 x 25,
// the test types keys into it and reads the screen back. Every session has a tmux server of its
// own (its own -L socket and configuration), killed when the session object goes away, so tests
// can run side by side and a failing test leaves nothing behind.
//
//   TmuxSession s(SETUP_BINARY, dir.path());
//   ASSERT_TRUE(s.wait_for("WHICH ONE ?")) << s.screen_text();
//   s.send_keys("a5");
//   s.send_key("Escape");
//   ASSERT_TRUE(s.wait_exit());
#include <fcntl.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <cstdio>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <string>
#include <thread>
#include <utility>
#include <vector>

extern char** environ;

class TmuxSession {
 public:
  using Env = std::vector<std::pair<std::string, std::string>>;
  static constexpr int rows = 25;
  static constexpr int cols = 80;

  // Starts binary (with args) in working_dir. The program sees the test's environment plus env;
  // TERM is "screen-256color" and the locale UTF-8 unless env says otherwise. The window has
  // width x height from the start, so a program can be started in a terminal of another size.
  TmuxSession(const std::string& binary, const std::string& working_dir, const Env& env = {},
              const std::vector<std::string>& args = {}, int width = cols, int height = rows) {
    socket_ = "eprog-test-" + std::to_string(::getpid()) + "-" +
              std::to_string(reinterpret_cast<uintptr_t>(this)) + "-" +
              std::to_string(std::chrono::steady_clock::now().time_since_epoch().count());
    configDir_ = (std::filesystem::temp_directory_path() / socket_).string();
    std::filesystem::create_directories(configDir_);
    config_ = configDir_ + "/tmux.conf";
    std::ofstream(config_) << "set -g status off\n"
                              "set -g remain-on-exit on\n"
                              "set -g default-terminal screen-256color\n"
                              "set -g default-size " << width << "x" << height << "\n"
                              "set -g escape-time 0\n"
                              "set -g history-limit 0\n";

    // A small shell records the exit status in a file: tmux's own pane_dead_status is not always
    // filled in. The shell catches the abort signals, so that it outlives the program on Ctrl-C;
    // the program itself starts with the default handlers.
    statusFile_ = configDir_ + "/exit-status";
    std::vector<std::string> command = {"new-session", "-d", "-s", "main", "-x", std::to_string(width),
                                        "-y", std::to_string(height), "-c", working_dir,
                                        "sh", "-c", "trap : INT TERM HUP; f=$1; shift; \"$@\"; echo $? > \"$f\"",
                                        "sh", statusFile_, "env"};
    bool hasLocale = false;
    for (const auto& [name, value] : env) hasLocale = hasLocale || name == "LC_ALL" || name == "LANG";
    if (!hasLocale) command.push_back("LC_ALL=C.UTF-8");
    for (const auto& [name, value] : env) command.push_back(name + "=" + value);
    command.push_back(binary);
    command.insert(command.end(), args.begin(), args.end());
    started_ = tmux(command) == 0;
  }

  ~TmuxSession() {
    tmux({"kill-server"});
    std::error_code ec;
    std::filesystem::remove_all(configDir_, ec);
  }
  TmuxSession(const TmuxSession&) = delete;
  TmuxSession& operator=(const TmuxSession&) = delete;

  bool started() const { return started_; }

  // Text typed as it is, character by character.
  void send_keys(const std::string& text) { tmux({"send-keys", "-t", "main", "-l", "--", text}); }

  // Bytes as they are, whatever they hold: ESC, bytes that are no UTF-8.
  void send_bytes(const std::string& bytes) {
    std::vector<std::string> command = {"send-keys", "-t", "main", "-H"};
    for (const char b : bytes) {
      char hex[3];
      std::snprintf(hex, sizeof hex, "%02x", unsigned(uint8_t(b)));
      command.push_back(hex);
    }
    tmux(command);
  }

  // One named key as tmux spells it: "Enter", "Escape", "Up", "Down", "Left", "Right", "Home",
  // "End", "PPage", "NPage", "IC", "DC", "BSpace", "Tab", "F1" ... "F12", "C-c", "M-a".
  void send_key(const std::string& name) {
    tmux({"send-keys", "-t", "main", name});
    // A key that follows ESC at once would read as Alt with that key.
    if (name == "Escape") std::this_thread::sleep_for(std::chrono::milliseconds(120));
  }

  // The 25 rows as UTF-8 text, trailing blanks removed.
  std::vector<std::string> capture() const {
    std::string out;
    tmux({"capture-pane", "-p", "-t", "main"}, &out);
    std::vector<std::string> lines;
    size_t start = 0;
    while (start < out.size() && int(lines.size()) < rows) {
      const size_t end = out.find('\n', start);
      lines.push_back(out.substr(start, end == std::string::npos ? std::string::npos : end - start));
      if (end == std::string::npos) break;
      start = end + 1;
    }
    lines.resize(rows);
    return lines;
  }

  // The screen as one text, rows separated by "\n"; handy in failure messages.
  std::string screen_text() const {
    std::string all;
    for (const std::string& line : capture()) all += line + "\n";
    return all;
  }

  // Row and column of the cursor.
  std::pair<int, int> cursor() const {
    const std::string out = display("#{cursor_y} #{cursor_x}");
    int row = -1;
    int col = -1;
    std::sscanf(out.c_str(), "%d %d", &row, &col);
    return {row, col};
  }

  // The pane's size as tmux has it, "80x25".
  std::string size() const { return display("#{pane_width}x#{pane_height}"); }

  bool wait_for(const std::string& text, std::chrono::milliseconds timeout = std::chrono::seconds(10)) const {
    return poll_until(timeout, [&] { return screen_text().find(text) != std::string::npos; });
  }

  // Waits for the program to end; its exit status is then exit_status().
  bool wait_exit(std::chrono::milliseconds timeout = std::chrono::seconds(10)) {
    return poll_until(timeout, [&] {
      std::ifstream in(statusFile_);
      std::string line;
      if (!std::getline(in, line) || in.eof()) return false;  // not yet written to its end
      exitStatus_ = std::atoi(line.c_str());
      return true;
    });
  }
  int exit_status() const { return exitStatus_; }

  // Runs one tmux command on this session's server; returns tmux's exit status.
  int tmux(const std::vector<std::string>& args, std::string* out = nullptr) const {
    std::vector<std::string> full = {"tmux", "-u", "-L", socket_, "-f", config_};
    full.insert(full.end(), args.begin(), args.end());
    return run(full, out);
  }

 private:
  template <typename Done>
  static bool poll_until(std::chrono::milliseconds timeout, Done done) {
    const auto end = std::chrono::steady_clock::now() + timeout;
    for (;;) {
      if (done()) return true;
      if (std::chrono::steady_clock::now() >= end) return false;
      std::this_thread::sleep_for(std::chrono::milliseconds(30));
    }
  }

  std::string display(const std::string& format) const {
    std::string out;
    tmux({"display-message", "-p", "-t", "main", format}, &out);
    while (!out.empty() && (out.back() == '\n' || out.back() == '\r')) out.pop_back();
    return out;
  }

  // Runs argv without a shell, outside any tmux the tests themselves may run in, collecting stdout.
  static int run(const std::vector<std::string>& argv, std::string* out) {
    std::vector<char*> cargv;
    for (const std::string& a : argv) cargv.push_back(const_cast<char*>(a.c_str()));
    cargv.push_back(nullptr);
    std::vector<char*> cenv;
    for (char** e = environ; *e; ++e)
      if (std::strncmp(*e, "TMUX=", 5) != 0 && std::strncmp(*e, "TMUX_PANE=", 10) != 0) cenv.push_back(*e);
    cenv.push_back(nullptr);

    int pipeFds[2];
    if (::pipe(pipeFds) != 0) return -1;
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_adddup2(&actions, pipeFds[1], STDOUT_FILENO);
    posix_spawn_file_actions_addopen(&actions, STDIN_FILENO, "/dev/null", O_RDONLY, 0);
    posix_spawn_file_actions_addclose(&actions, pipeFds[0]);
    posix_spawn_file_actions_addclose(&actions, pipeFds[1]);
    pid_t pid = 0;
    const int rc = posix_spawnp(&pid, cargv[0], &actions, nullptr, cargv.data(), cenv.data());
    posix_spawn_file_actions_destroy(&actions);
    ::close(pipeFds[1]);
    std::string collected;
    char chunk[4096];
    for (;;) {
      const ssize_t n = ::read(pipeFds[0], chunk, sizeof chunk);
      if (n > 0) {
        collected.append(chunk, size_t(n));
      } else if (n == 0 || errno != EINTR) {
        break;
      }
    }
    ::close(pipeFds[0]);
    if (rc != 0) return -1;
    int status = 0;
    ::waitpid(pid, &status, 0);
    if (out) *out = std::move(collected);
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
  }

  std::string socket_;
  std::string configDir_;
  std::string config_;
  std::string statusFile_;
  bool started_ = false;
  int exitStatus_ = -1;
};
