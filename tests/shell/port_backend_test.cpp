#include "shell/port_backend.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <string>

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

}  // namespace
