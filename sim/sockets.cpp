// SPDX-License-Identifier: GPL-3.0-or-later
#include "sim/sockets.h"

#include <fcntl.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>

#include "platform/image_writer.h"
#include "platform/regular_file.h"

namespace fs = std::filesystem;

SocketBank::SocketBank(std::string dir, const SimConfig& config, std::vector<std::string>& messages)
    : dir_(std::move(dir)), messages_(messages) {
  for (int s = 0; s < socketCount; ++s) setup_[s] = config.sockets[s];
  check_folder();
}

// Write permission bits do not tell (root passes them, a read-only mount fails every user):
// creating a file does. The probe's name is unique, so that programs starting side by side do
// not meet on it.
void SocketBank::check_folder() {
  if (dir_.empty()) return;
  std::error_code ec;
  fs::create_directories(dir_, ec);
  std::string probe = dir_ + "/.eprog-probe-XXXXXX";
  const int fd = ec ? -1 : mkostemp(probe.data(), O_CLOEXEC);
  if (fd >= 0) {
    ::close(fd);
    ::unlink(probe.c_str());
    return;
  }
  keepsChips_ = false;
  notKeptReason_ = "the simulation folder " + dir_ + " cannot be written (" +
                   (ec ? ec.message() : std::string(std::strerror(errno))) +
                   "): programmed chips are kept for this run only";
  messages_.push_back(notKeptReason_);
}

std::vector<std::string> SocketBank::save_problems() const {
  std::vector<std::string> problems;
  for (const std::string& p : saveProblems_)
    if (!p.empty()) problems.push_back(p);
  return problems;
}

SocketBank::~SocketBank() { save(); }

std::string SocketBank::file_name(int socket, int family) const {
  char name[64];
  std::snprintf(name, sizeof name, "socket%d-%02d-%s", socket + 1, family, familyNames[family]);
  return dir_ + "/" + name;
}

void SocketBank::fill(Family chosen, Vpp vpp, Algorithm algorithm, bool fastWrite) {
  const int family = index_of(chosen);
  if (family == family_ && vpp == vpp_ && algorithm == algorithm_ && fastWrite == fastWrite_) return;
  save();
  family_ = family;
  vpp_ = vpp;
  algorithm_ = algorithm;
  fastWrite_ = fastWrite;
  for (int s = 0; s < socketCount; ++s) {
    chips_[s].reset();
    persist_[s] = false;
    const SocketSetup& setup = setup_[s];
    if (setup.content == SocketContent::empty) continue;
    // The serial fixes which cells of the part are slow to program.
    const uint32_t serial = 0x51c0u + uint32_t(s) * 0x1000193u + uint32_t(family) * 0x9e3779b1u;
    chips_[s] = make_chip(chosen, vpp, algorithm, serial, setup.faults, fastWrite);
    if (!chips_[s]) continue;
    load(s, *chips_[s]);
    const bool eeprom = chips_[s]->datasheet().modes == ModeTable::eepromWrite;
    for (const NotBlankByte& b : setup.notBlank) {
      std::vector<uint8_t>& cells = chips_[s]->cells();
      if (b.address < cells.size()) cells[b.address] = eeprom ? b.value : uint8_t(cells[b.address] & b.value);
    }
    persist_[s] = setup.content == SocketContent::selected;
  }
}

void SocketBank::insert(int socket, std::unique_ptr<SimChip> chip) {
  chips_[socket] = std::move(chip);
  persist_[socket] = false;
}

void SocketBank::load(int socket, SimChip& chip) {
  std::vector<uint8_t>& cells = chip.cells();
  const SocketSetup& setup = setup_[socket];
  std::string path;
  if (setup.content == SocketContent::image) {
    path = setup.imagePath;
    if (!path.empty() && path[0] != '/' && !dir_.empty()) path = dir_ + "/" + path;
  } else if (!dir_.empty()) {
    path = file_name(socket, family_) + ".bin";
    if (fs::exists(file_name(socket, family_) + ".damaged")) chip.set_damaged();
  }
  if (path.empty()) return;
  std::string bytes;
  const FileRead read = read_regular_file(path, cells.size(), bytes);
  if (read == FileRead::missing || read == FileRead::notRegular) {
    if (setup.content == SocketContent::image)
      messages_.push_back("socket " + std::to_string(socket + 1) + ": cannot read image " + path + "; the chip is blank");
    return;
  }
  std::copy(bytes.begin(), bytes.end(), cells.begin());
  if (setup.content == SocketContent::image && bytes.size() < cells.size())
    messages_.push_back("socket " + std::to_string(socket + 1) + ": image " + path + " is shorter than the " +
                        chip.datasheet().part + "; the rest of the chip is blank");
  chip.clear_dirty();
}

void SocketBank::save_chip(int socket) {
  SimChip* chip = chips_[socket].get();
  if (!chip || !persist_[socket] || !keepsChips_ || dir_.empty() || family_ < 0) return;
  const std::string base = file_name(socket, family_);
  std::error_code ec;
  fs::create_directories(dir_, ec);
  std::string error;
  if (chip->damaged() && !fs::exists(base + ".damaged") && !write_file_safely(base + ".damaged", "over-voltage\n", error)) {
    saveProblems_[socket] = "cannot save socket " + std::to_string(socket + 1) + ": " + error;
    return;
  }
  if (!chip->dirty()) return;
  const std::vector<uint8_t>& cells = chip->cells();
  if (!write_file_safely(base + ".bin", std::string(cells.begin(), cells.end()), error)) {
    saveProblems_[socket] = "cannot save socket " + std::to_string(socket + 1) + ": " + error;
    return;
  }
  saveProblems_[socket].clear();
  chip->clear_dirty();
}

void SocketBank::save() {
  for (int s = 0; s < socketCount; ++s) save_chip(s);
}
