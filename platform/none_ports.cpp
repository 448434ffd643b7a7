#include "platform/none_ports.h"

std::unique_ptr<PortIo> open_none_ports() { return std::make_unique<NonePorts>(); }
