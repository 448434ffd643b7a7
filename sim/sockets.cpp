#include "sim/sockets.h"

#include <cstdio>
#include <filesystem>
#include <fstream>

namespace fs = std::filesystem;

SocketBank::SocketBank(std::string dir, const SimConfig& config, std::vector<std::string>& messages)
    : dir_(std::move(dir)), messages_(messages) {
  for (int s = 0; s < socketCount; ++s) setup_[s] = config.sockets[s];
}

SocketBank::~SocketBank() { save(); }

std::string SocketBank::file_name(int socket, int family) const {
  char name[64];
  std::snprintf(name, sizeof name, "socket%d-%02d-%s", socket + 1, family, familyNames[family]);
  return dir_ + "/" + name;
}

void SocketBank::fill(Family chosen, Vpp vpp, Algorithm algorithm) {
  const int family = index_of(chosen);
  if (family == family_ && vpp == vpp_ && algorithm == algorithm_) return;
  save();
  family_ = family;
  vpp_ = vpp;
  algorithm_ = algorithm;
  for (int s = 0; s < socketCount; ++s) {
    chips_[s].reset();
    persist_[s] = false;
    const SocketSetup& setup = setup_[s];
    if (setup.content == SocketContent::empty) continue;
    // The serial fixes which cells of the part are slow to program.
    const uint32_t serial = 0x51c0u + uint32_t(s) * 0x1000193u + uint32_t(family) * 0x9e3779b1u;
    chips_[s] = make_chip(chosen, vpp, algorithm, serial, setup.faults);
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
  std::ifstream in(path, std::ios::binary);
  if (!in) {
    if (setup.content == SocketContent::image)
      messages_.push_back("socket " + std::to_string(socket + 1) + ": cannot read image " + path + "; the chip is blank");
    return;
  }
  in.read(reinterpret_cast<char*>(cells.data()), std::streamsize(cells.size()));
  if (setup.content == SocketContent::image && in.gcount() < std::streamsize(cells.size()))
    messages_.push_back("socket " + std::to_string(socket + 1) + ": image " + path + " is shorter than the " +
                        chip.datasheet().part + "; the rest of the chip is blank");
  chip.clear_dirty();
}

void SocketBank::save_chip(int socket) {
  SimChip* chip = chips_[socket].get();
  if (!chip || !persist_[socket] || dir_.empty() || family_ < 0) return;
  const std::string base = file_name(socket, family_);
  std::error_code ec;
  fs::create_directories(dir_, ec);
  if (chip->damaged() && !fs::exists(base + ".damaged")) std::ofstream(base + ".damaged") << "over-voltage\n";
  if (!chip->dirty()) return;
  const std::string temp = base + ".bin.tmp";
  {
    std::ofstream out(temp, std::ios::binary | std::ios::trunc);
    out.write(reinterpret_cast<const char*>(chip->cells().data()), std::streamsize(chip->cells().size()));
    if (!out) {
      messages_.push_back("cannot save socket " + std::to_string(socket + 1) + " to " + temp);
      return;
    }
  }
  fs::rename(temp, base + ".bin", ec);
  if (ec) {
    messages_.push_back("cannot save socket " + std::to_string(socket + 1) + " to " + base + ".bin: " + ec.message());
    return;
  }
  chip->clear_dirty();
}

void SocketBank::save() {
  for (int s = 0; s < socketCount; ++s) save_chip(s);
}
