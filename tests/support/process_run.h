// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// A program run to its end, as a script runs it: arguments, extra environment, a working folder;
// stdin from /dev/null, stdout and stderr collected into files and read back.
//
//   ProcessResult r = run_process(EPROG_BINARY, {"auto", "img.bin"}, dir.path(), {{"EPROG_ADAPTER", "none"}});
//   EXPECT_EQ(r.status, 3);
#include <fcntl.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <fstream>
#include <iterator>
#include <string>
#include <utility>
#include <vector>

// Spawns a program, waits for it to end and hands back its exit status and what it wrote. The
// argument and environment strings are built first, then two temporary files that take the child's
// stdout and stderr. Both are read only after the wait, and as files they cannot fill up and stall
// the child as an unread pipe would.
extern char** environ;

struct ProcessResult {
  int status = -1;  // the exit status; 128 + N after signal N; -1 when it did not start
  std::string out;
  std::string err;
};

inline ProcessResult run_process(const std::string& binary, const std::vector<std::string>& args,
                                 const std::string& workingDir,
                                 const std::vector<std::pair<std::string, std::string>>& env = {}) {
  std::vector<std::string> argStore = {binary};
  argStore.insert(argStore.end(), args.begin(), args.end());
  std::vector<char*> argv;
  // The pointers lead into argStore's own strings, so argStore must not grow or change from here
  // until the spawn; envStore and envp are tied in the same way.
  for (std::string& a : argStore) argv.push_back(a.data());
  argv.push_back(nullptr);

  std::vector<std::string> envStore;
  for (char** e = environ; *e; ++e) {
    const std::string entry = *e;
    bool replaced = false;
    // The "=" belongs to the match: an override of EPROG drops "EPROG=x" but keeps
    // "EPROG_ADAPTER=x".
    for (const auto& [name, value] : env) replaced = replaced || entry.rfind(name + "=", 0) == 0;
    if (!replaced) envStore.push_back(entry);
  }
  for (const auto& [name, value] : env) envStore.push_back(name + "=" + value);
  std::vector<char*> envp;
  for (std::string& e : envStore) envp.push_back(e.data());
  envp.push_back(nullptr);

  char outTemplate[] = "/tmp/eprog-out-XXXXXX";
  char errTemplate[] = "/tmp/eprog-err-XXXXXX";
  const int outFd = ::mkstemp(outTemplate);
  const int errFd = ::mkstemp(errTemplate);
  ProcessResult result;
  if (outFd >= 0 && errFd >= 0) {
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addopen(&actions, STDIN_FILENO, "/dev/null", O_RDONLY, 0);
    posix_spawn_file_actions_adddup2(&actions, outFd, STDOUT_FILENO);
    posix_spawn_file_actions_adddup2(&actions, errFd, STDERR_FILENO);
    // File actions run before the program is loaded, so a relative binary path is looked up from
    // workingDir.
    posix_spawn_file_actions_addchdir_np(&actions, workingDir.c_str());
    pid_t pid = 0;
    const int rc = posix_spawn(&pid, binary.c_str(), &actions, nullptr, argv.data(), envp.data());
    posix_spawn_file_actions_destroy(&actions);
    int status = 0;
    if (rc == 0) {
      // A signal caught by the test can cut the wait short; without the retry, status would still
      // be 0 and read as a clean exit.
      while (::waitpid(pid, &status, 0) < 0 && errno == EINTR) {
      }
      // A child killed by SIGKILL (9) gives 137, the same as one that exits with 137 itself.
      result.status = WIFEXITED(status) ? WEXITSTATUS(status) : WIFSIGNALED(status) ? 128 + WTERMSIG(status) : -1;
    }
    const auto slurp = [](const char* path) {
      std::ifstream in(path, std::ios::binary);
      return std::string(std::istreambuf_iterator<char>(in), {});
    };
    // Opened anew by name, because outFd shares its file offset with the child and stands behind
    // the text written.
    result.out = slurp(outTemplate);
    result.err = slurp(errTemplate);
  }
  // Each file is tested by itself, so that one is still removed when creating the other failed.
  if (outFd >= 0) ::close(outFd), ::unlink(outTemplate);
  if (errFd >= 0) ::close(errFd), ::unlink(errTemplate);
  return result;
}
