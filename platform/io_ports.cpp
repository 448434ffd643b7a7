// SPDX-License-Identifier: GPL-3.0-or-later
#ifdef EPROG_HAVE_IO_PORTS
#include "platform/io_ports.h"

#include <grp.h>
#include <linux/capability.h>
#include <pwd.h>
#include <sys/io.h>
#include <sys/syscall.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <ctime>

namespace {
constexpr unsigned long portCount = 9;

uint64_t monotonic_ns() {
  timespec now{};
  clock_gettime(CLOCK_MONOTONIC, &now);
  return static_cast<uint64_t>(now.tv_sec) * 1'000'000'000u + static_cast<uint64_t>(now.tv_nsec);
}

class IoPorts : public PortIo {
 public:
  void port_out(uint16_t port, uint8_t value) override { outb(value, port); }
  uint8_t port_in(uint16_t port) override { return inb(port); }
  // A busy wait: a sleep would give the CPU away for far longer than the few microseconds that
  // the lines need, and the card's timebase waits expect a tight loop.
  void hold_ns(uint64_t duration_ns) override {
    const uint64_t end_ns = monotonic_ns() + duration_ns;
    while (monotonic_ns() < end_ns) {
    }
  }
  uint64_t clock_ns() override { return monotonic_ns(); }
};

bool parse_id(const char* text, unsigned long& id) {
  if (text == nullptr || *text == '\0') return false;
  char* end = nullptr;
  errno = 0;
  id = std::strtoul(text, &end, 10);
  return errno == 0 && *end == '\0';
}

bool drop_capabilities(std::string& error) {
  __user_cap_header_struct header{};
  header.version = _LINUX_CAPABILITY_VERSION_3;
  __user_cap_data_struct data[_LINUX_CAPABILITY_U32S_3] = {};
  if (syscall(SYS_capset, &header, data) != 0) {
    error = std::string("cannot give up the process's capabilities: ") + std::strerror(errno);
    return false;
  }
  return true;
}

std::string port_range_text(uint16_t base) {
  char text[32];
  std::snprintf(text, sizeof text, "%03XH-%03XH", static_cast<unsigned>(base),
                static_cast<unsigned>(base + portCount - 1));
  return text;
}
}  // namespace

void invoking_user(uid_t& uid, gid_t& gid) {
  uid = getuid();
  gid = getgid();
  unsigned long sudoUid = 0;
  unsigned long sudoGid = 0;
  if (uid == 0 && parse_id(std::getenv("SUDO_UID"), sudoUid) && parse_id(std::getenv("SUDO_GID"), sudoGid)) {
    uid = static_cast<uid_t>(sudoUid);
    gid = static_cast<gid_t>(sudoGid);
  }
}

bool drop_privileges(uid_t uid, gid_t gid, std::string& error) {
  if (geteuid() == 0) {
    // The groups first: once the user id is gone, the groups can no longer be changed.
    const passwd* user = getpwuid(uid);
    const int groupsResult = user != nullptr ? initgroups(user->pw_name, gid) : setgroups(1, &gid);
    if (groupsResult != 0) {
      error = std::string("cannot set the supplementary groups: ") + std::strerror(errno);
      return false;
    }
  }
  if (setresgid(gid, gid, gid) != 0) {
    error = std::string("cannot change the group: ") + std::strerror(errno);
    return false;
  }
  if (setresuid(uid, uid, uid) != 0) {
    error = std::string("cannot change the user: ") + std::strerror(errno);
    return false;
  }
  if (uid != 0 && (setuid(0) == 0 || seteuid(0) == 0)) {
    error = "root could be regained after giving it up";
    return false;
  }
  return uid == 0 || drop_capabilities(error);
}

std::unique_ptr<PortIo> open_io_ports(uint16_t base, std::string& error) {
  if (ioperm(base, portCount, 1) != 0) {
    const int cause = errno;
    error = "no access to the adapter's I/O ports " + port_range_text(base) + ": ";
    if (cause == EPERM) {
      error += "the io backend needs root or the CAP_SYS_RAWIO capability. Run it with sudo, or grant the "
               "capability once: sudo setcap cap_sys_rawio+ep eprog";
    } else {
      error += std::strerror(cause);
    }
    return nullptr;
  }
  uid_t uid = 0;
  gid_t gid = 0;
  invoking_user(uid, gid);
  std::string dropError;
  if (!drop_privileges(uid, gid, dropError)) {
    ioperm(base, portCount, 0);
    error = dropError;
    return nullptr;
  }
  return std::make_unique<IoPorts>();
}
#endif
