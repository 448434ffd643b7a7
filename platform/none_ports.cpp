// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/none_ports.h"

std::unique_ptr<PortIo> open_none_ports() { return std::make_unique<NonePorts>(); }
