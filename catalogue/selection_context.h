// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// What the selection menus and rules work on: the console they draw on, the selection they change,
// and the records a type or buffer-size choice touches beyond it.
#include "catalogue/operation_range.h"
#include "catalogue/selection.h"
#include "console/console.h"

struct SelectionContext {
  Console& console;
  Selection& selection;
  OperationRange& range;  // the whole chip again when a type is chosen
  bool& checksumStale;    // a type choice changes the range the range box sums
  bool& quitRequested;    // a new buffer size applies only at the next start
};
