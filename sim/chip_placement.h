// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// What the operator does at the sockets of a simulated programmer: takes the chips out and puts
// in chips of the catalogue type just chosen. A real card has no such hook; the driver never
// sees it.
#include "catalogue/catalogue.h"

class ChipPlacement {
 public:
  virtual void place_chips(const DeviceType& type) = 0;

 protected:
  ~ChipPlacement() = default;
};
