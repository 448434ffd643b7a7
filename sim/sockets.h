// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The eight sockets' chips and where they live between runs. By default every socket holds a
// chip of the selected type, as if the operator had put the right parts in; sockets.conf may
// leave a socket empty, put a chip with an image in it, or give its chip a fault. A chip's cells
// are kept in the simulation folder, one file per socket and family ("socket3-02-2764.bin", a
// plain byte image), so that what was programmed reads back in the next run; a chip ruined by
// an over-voltage leaves a marker beside it ("socket3-02-2764.damaged"). Delete the files to put
// fresh chips in.
#include <memory>
#include <string>
#include <vector>

#include "sim/chip.h"
#include "sim/sim_config.h"

class SocketBank {
 public:
  SocketBank(std::string dir, const SimConfig& config, std::vector<std::string>& messages);
  ~SocketBank();

  // Puts chips of the family, rated for vpp and algorithm (fastWrite: the fast-write EEPROMs), in
  // every socket that sockets.conf does not leave empty; the chips they replace are saved first.
  void fill(Family family, Vpp vpp, Algorithm algorithm, bool fastWrite = false);
  // Puts a given chip in a socket (tests); nullptr empties it. The chip is not saved.
  void insert(int socket, std::unique_ptr<SimChip> chip);

  SimChip* chip(int socket) const { return chips_[socket].get(); }
  int family() const { return family_; }  // -1 until the first fill
  // Writes every chip whose cells changed, each through the safe writer (a unique temporary file
  // and a rename, so that programs running side by side never share a half-written file).
  void save();
  // False when the folder could not be written at start: the chips then live only for this run,
  // and the reason is in kept_only_for_this_run().
  bool keeps_chips() const { return keepsChips_; }
  const std::string& kept_only_for_this_run() const { return notKeptReason_; }
  // The chips whose last save failed, one message each (empty when every save went through).
  std::vector<std::string> save_problems() const;

  std::string file_name(int socket, int family) const;

 private:
  void load(int socket, SimChip& chip);
  void save_chip(int socket);
  void check_folder();

  std::string dir_;
  SocketSetup setup_[socketCount];
  std::vector<std::string>& messages_;
  std::unique_ptr<SimChip> chips_[socketCount];
  bool persist_[socketCount] = {};
  bool keepsChips_ = true;
  std::string notKeptReason_;
  std::string saveProblems_[socketCount];
  int family_ = -1;
  Vpp vpp_ = Vpp::v25_0;
  Algorithm algorithm_ = Algorithm::normal50ms;
  bool fastWrite_ = false;
};
