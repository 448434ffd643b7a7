// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// Which pin routine each device family runs. Families that share a pin-out share a routine (a
// variant, named by a letter per operation); the letters of one column mean different routines
// from those of another column.
#include <cstdint>

#include "catalogue/device_codes.h"

enum class SetAddressVariant { A, B, C, D, E, F, G };
enum class ReadModeVariant { A, B, C, D, E, F, G };
enum class ReadByteVariant { A, B, C };
enum class VerifyReadVariant { A, B, C, D, E, F, G };
enum class ProgramModeVariant { A, B, C, D, E, F, G, H };
enum class ProgramPulseVariant { A, B, C, D, E, F, G };

struct FamilyRoutines {
  SetAddressVariant setAddress;
  ReadModeVariant readMode;
  ReadByteVariant readByte;
  VerifyReadVariant verifyRead;
  ProgramModeVariant programMode;
  ProgramPulseVariant programPulse;
};

namespace family_table_letters {
using SA = SetAddressVariant;
using RM = ReadModeVariant;
using RB = ReadByteVariant;
using VR = VerifyReadVariant;
using PM = ProgramModeVariant;
using PP = ProgramPulseVariant;

inline constexpr FamilyRoutines familyRoutines[16] = {
    {SA::A, RM::A, RB::A, VR::A, PM::A, PP::A},  //  0 2716
    {SA::A, RM::B, RB::A, VR::B, PM::B, PP::B},  //  1 2732
    {SA::C, RM::C, RB::B, VR::C, PM::C, PP::C},  //  2 2764
    {SA::C, RM::C, RB::B, VR::C, PM::C, PP::C},  //  3 27128
    {SA::B, RM::D, RB::B, VR::E, PM::D, PP::D},  //  4 27256
    {SA::A, RM::B, RB::A, VR::B, PM::B, PP::B},  //  5 27512
    {SA::E, RM::E, RB::A, VR::F, PM::F, PP::E},  //  6 27513
    {SA::A, RM::A, RB::A, VR::A, PM::A, PP::A},  //  7 27916
    {SA::F, RM::F, RB::B, VR::C, PM::F, PP::F},  //  8 271000
    {SA::G, RM::G, RB::C, VR::G, PM::F, PP::F},  //  9 27301
    {SA::A, RM::A, RB::A, VR::A, PM::A, PP::A},  // 10 271024
    {SA::D, RM::C, RB::B, VR::E, PM::E, PP::D},  // 11 spare
    {SA::A, RM::A, RB::A, VR::A, PM::A, PP::A},  // 12 spare
    {SA::C, RM::A, RB::A, VR::D, PM::G, PP::G},  // 13 2816A
    {SA::C, RM::C, RB::B, VR::D, PM::H, PP::C},  // 14 2817A
    {SA::C, RM::C, RB::B, VR::D, PM::H, PP::C},  // 15 2864A
};
}  // namespace family_table_letters

using family_table_letters::familyRoutines;

// The routines of a family index; an index outside the table (no selection produces one) runs
// those of family 0 rather than reading past the table.
inline const FamilyRoutines& routines_of(Family family) {
  const uint16_t i = index_of(family);
  return familyRoutines[i < 16 ? i : 0];
}
