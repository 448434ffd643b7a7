// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// What the six chip operations work on: the console, the driver, the buffer, the selection they
// read and the range they walk and may change.
#include <cstdint>

#include "adapter/adapter_driver.h"
#include "catalogue/operation_range.h"
#include "catalogue/selection.h"
#include "console/console.h"
#include "operations/buffer_bytes.h"
#include "operations/pass_observer.h"

struct OperationContext {
  Console& console;
  AdapterDriver& driver;
  BufferBytes buffer;
  const Selection& selection;
  OperationRange& range;
  bool& checksumStale;       // the range box sums the buffer again when set
  uint16_t& bufferChecksum;  // the last sum, shown while the buffer and range stay as they are
  bool& redrawMenu;          // COMPARE's listing took the whole screen
  bool demoMode;             // no card: READ stores FFh
  PassObserver* observer = nullptr;
};
