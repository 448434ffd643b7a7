// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The real adapter card on x86 Linux: base+0 to base+8 through ioperm and inb/outb.
#ifdef EPROG_HAVE_IO_PORTS
#include <sys/types.h>

#include <cstdint>
#include <memory>
#include <string>

#include "platform/port_io.h"

// Gains access to the nine ports and then gives up root (and every capability) for the rest of
// the run, so that LOAD, SAVE, DIR and the debugger act as the invoking user. Without root or
// CAP_SYS_RAWIO: nullptr, and error says so and how to grant it.
std::unique_ptr<PortIo> open_io_ports(uint16_t base, std::string& error);

// The user who started the program: SUDO_UID and SUDO_GID when root runs it through sudo,
// otherwise the real user and group (those of a set-uid binary's caller).
void invoking_user(uid_t& uid, gid_t& gid);

// Becomes uid and gid for good: supplementary groups, group, user (real, effective and saved),
// and no capabilities left; checks that root cannot be regained. False with error on failure.
bool drop_privileges(uid_t uid, gid_t gid, std::string& error);
#endif
