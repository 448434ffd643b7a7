// SPDX-License-Identifier: GPL-3.0-or-later
#include "shell/port_backend.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdlib>
#include <memory>
#include <string>
#include <vector>

#include "support/lock_holder.h"
#include "support/temp_dir.h"

namespace {

// The real card's lock comes before its ports: with the card held, the refusal names the base
// that SETUP.DAT gives and no port is opened, so this runs the same for root and for anyone.
TEST(PortBackendLock, RealCardHeldByAnotherIsRefusedByItsJumperBaseBeforeAnyPort) {
#ifndef EPROG_HAVE_IO_PORTS
  GTEST_SKIP() << "no port I/O in this build";
#else
  const struct {
    const char* setupDat;  // nullptr: no SETUP.DAT, the card at its default base
    uint16_t base;
    const char* named;
  } cases[] = {{nullptr, 0x280, "280H"}, {"1", 0x200, "200H"}, {"8", 0x2e0, "2E0H"}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.named);
    TempDir data;
    TempDir lockDir;
    if (c.setupDat) data.write("SETUP.DAT", c.setupDat);
    CardLock holder;
    ASSERT_EQ(lock_card(card_lock_path(c.base, lockDir.path()), holder).result, LockResult::taken);

    BackendOptions options;
    options.lockDir = lockDir.path();
    PortBackend backend;
    std::string error;
    const auto env = [](const char* name) -> const char* {
      return std::string(name) == "EPROG_ADAPTER" ? "io" : nullptr;
    };
    EXPECT_FALSE(open_port_backend(env, data.path(), backend, error, options));
    EXPECT_EQ(error, "the programmer at " + std::string(c.named) + " is in use by process " + std::to_string(getpid()));
    EXPECT_EQ(backend.failure, BackendFailure::cardInUse);
    EXPECT_EQ(backend_failure_status(backend.failure, 1), 2);
    EXPECT_EQ(backend.device, nullptr);
    EXPECT_FALSE(backend.lock.held());
  }
#endif
}

// The simulator's folder is named by the environment, which the backend reads itself.
struct SimFolderInEnvironment {
  TempDir dir;
  SimFolderInEnvironment() { setenv("EPROG_SIM_DIR", dir.path().c_str(), 1); }
  ~SimFolderInEnvironment() { unsetenv("EPROG_SIM_DIR"); }
};

// What the command line's wait goes through: told who holds the folder, it sleeps until the
// holder quits, and the backend then keeps the folder for its whole life.
TEST(PortBackendLock, WaiterGetsTheSimulatorFolderWhenTheHolderQuitsAndKeepsItForTheBackendsLife) {
  SimFolderInEnvironment sim;
  const std::string path = sim_lock_path(sim.dir.path());
  LockHolder holder(path);
  ASSERT_GT(holder.pid, 0);

  std::vector<std::string> told;
  BackendOptions options;
  options.waitForCard = [&](const std::string& inUse) {
    told.push_back(inUse);
    holder.tell_to_quit();
  };
  auto backend = std::make_unique<PortBackend>();
  std::string error;
  const auto env = [](const char*) -> const char* { return nullptr; };
  ASSERT_TRUE(open_port_backend(env, sim.dir.path(), *backend, error, options)) << error;
  EXPECT_EQ(told, std::vector<std::string>{"the programmer at " + sim.dir.path() + " is in use by process " +
                                           std::to_string(holder.pid)});

  CardLock other;
  EXPECT_EQ(lock_card(path, other).result, LockResult::inUse);
  backend.reset();
  EXPECT_EQ(lock_card(path, other).result, LockResult::taken);
}

// A simulator folder that cannot be made keeps no chips, so it needs no lock: the simulator says
// that it keeps nothing, and the program goes on.
TEST(PortBackendLock, SimulatorFolderThatCannotBeMadeIsNotLockedAndTheSimulatorSaysSo) {
  SimFolderInEnvironment sim;
  sim.dir.write("plain", "");
  setenv("EPROG_SIM_DIR", sim.dir.file("plain/sim").c_str(), 1);
  PortBackend backend;
  std::string error;
  const auto env = [](const char*) -> const char* { return nullptr; };
  ASSERT_TRUE(open_port_backend(env, sim.dir.path(), backend, error)) << error;
  EXPECT_FALSE(backend.lock.held());
  ASSERT_FALSE(backend.notes.empty());
  EXPECT_EQ(backend.notes[0].rfind("the simulation folder " + sim.dir.file("plain/sim") + " cannot be written", 0), 0u)
      << backend.notes[0];
}

}  // namespace
