// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// eprog in tmux on the simulated programmer, in a folder of its own (its current folder, where
// "epp.dat", images and tools go) with a simulation folder of its own, so that the chips keep
// their contents from one start to the next within a test and nothing leaks between tests.
//
//   EprogTerminal t;
//   t.dir.write("epp.dat", ...);
//   ASSERT_TRUE(t.start());
//   ASSERT_TRUE(t.type("M", "MANUFACTURER :"));
#include <sys/stat.h>
#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include "support/selection_file.h"
#include "support/temp_dir.h"
#include "support/tmux_session.h"

// A generous wait: the tests run side by side, and under the sanitizers.
inline constexpr std::chrono::seconds screenWait{20};

struct EprogTerminal {
  TempDir dir;
  TempDir simDir;
  std::unique_ptr<TmuxSession> session;
  // The terminal's size when the program starts.
  int width = TmuxSession::cols;
  int height = TmuxSession::rows;

  // Starts eprog (or another binary with args) in dir; env comes on top of EPROG_SIM_DIR. False
  // when tmux did not start it or the main menu (or waitText) did not come.
  bool start(TmuxSession::Env env = {}, const std::string& waitText = "SELECT WHICH NUMBER ?",
             const std::string& binary = EPROG_BINARY, const std::vector<std::string>& args = {}) {
    env.insert(env.begin(), {"EPROG_SIM_DIR", simDir.path()});
    session = std::make_unique<TmuxSession>(binary, dir.path(), env, args, width, height);
    return session->started() && (waitText.empty() || session->wait_for(waitText, screenWait));
  }

  TmuxSession& tmux() { return *session; }
  std::string screen() const { return session->screen_text(); }
  std::string row(int r) const { return session->capture()[size_t(r)]; }
  // The screen with every run of blanks and row ends as one blank: a message wrapped at whatever
  // column its (temporary folder's) length puts the break reads as one line.
  std::string screen_words() const {
    std::string words;
    for (const char c : screen()) {
      const bool blank = c == ' ' || c == '\n';
      if (!blank) words += c;
      else if (!words.empty() && words.back() != ' ') words += ' ';
    }
    return words;
  }

  // Types text and waits for expected to show.
  bool type(const std::string& text, const std::string& expected) {
    session->send_keys(text);
    return session->wait_for(expected, screenWait);
  }
  bool key(const std::string& name, const std::string& expected) {
    session->send_key(name);
    return session->wait_for(expected, screenWait);
  }
  // Waits until done(rows) holds for the 25 rows on the screen.
  template <typename Done>
  bool wait_rows(Done done) const {
    const auto end = std::chrono::steady_clock::now() + screenWait;
    for (;;) {
      if (done(session->capture())) return true;
      if (std::chrono::steady_clock::now() >= end) return false;
      std::this_thread::sleep_for(std::chrono::milliseconds(30));
    }
  }
  bool wait_file(const std::string& name) const {
    const auto end = std::chrono::steady_clock::now() + screenWait;
    while (!dir.exists(name)) {
      if (std::chrono::steady_clock::now() >= end) return false;
      std::this_thread::sleep_for(std::chrono::milliseconds(30));
    }
    return true;
  }
  bool quit() {
    session->send_keys("Q");
    return session->wait_exit(screenWait) && session->exit_status() == 0;
  }

  // A shell script in dir, executable by anyone.
  std::string write_script(const std::string& name, const std::string& body) const {
    const std::string path = dir.file(name);
    std::ofstream(path) << "#!/bin/sh\n" << body;
    ::chmod(path.c_str(), 0755);
    return path;
  }

  // The process id of the running program: the pane runs a shell, which runs env, which becomes
  // the program (or a shell around it).
  pid_t program_pid(const std::string& name = "eprog") const {
    std::string out;
    session->tmux({"display-message", "-p", "-t", "main", "#{pane_pid}"}, &out);
    return find_descendant(pid_t(std::atoi(out.c_str())), name);
  }

 private:
  static pid_t find_descendant(pid_t pid, const std::string& name) {
    if (pid <= 0) return 0;
    std::ifstream children("/proc/" + std::to_string(pid) + "/task/" + std::to_string(pid) + "/children");
    pid_t child = 0;
    while (children >> child) {
      std::ifstream comm("/proc/" + std::to_string(child) + "/comm");
      std::string command;
      std::getline(comm, command);
      if (command == name) return child;
      if (const pid_t found = find_descendant(child, name)) return found;
    }
    return 0;
  }
};

// Intel 27256 (intelligent, 12.5 V) in one socket.
inline const std::string intel27256 = selection_file("Intel", "27256", "27256", "12.5V", 1, "intelligent", "6.0V");

inline const std::string mainPrompt = "SELECT WHICH NUMBER ?";

// Back at the main menu: the prompt without an echoed key, and no panel over the menu.
inline bool at_main_menu(EprogTerminal& t) {
  return t.wait_rows([](const std::vector<std::string>& rows) {
    return rows[20] == mainPrompt && rows[4] == std::string(35, '=') && rows[3].find("MAIN MENU :") != std::string::npos;
  });
}

inline bool escape_to_main_menu(EprogTerminal& t) {
  t.tmux().send_key("Escape");
  return at_main_menu(t);
}
