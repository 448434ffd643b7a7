// SPDX-License-Identifier: GPL-3.0-or-later
#include "buffer/image_messages.h"

#include <cstdio>

namespace {
std::string printed(const char* format, auto... values) {
  char text[48];
  std::snprintf(text, sizeof text, format, values...);
  return text;
}
}  // namespace

std::string image_error_text(const ImageLoad& load) {
  const ImageReadResult& r = load.read;
  const char* what = "";
  switch (r.error) {
    case ImageError::none:
      return "";
    case ImageError::notThisFormat:
      // Both text formats report the same error, so the format that was tried picks the wording.
      what = load.format == ImageFormat::intelHex ? "NOT AN INTEL HEX FILE !" : "NOT AN S-RECORD FILE !";
      break;
    case ImageError::badRecord:
      what = "BAD RECORD !";
      break;
    case ImageError::shortRecord:
      what = "RECORD CUT SHORT !";
      break;
    case ImageError::badChecksum:
      what = "BAD CHECKSUM !";
      break;
    case ImageError::badCount:
      what = "WRONG RECORD COUNT !";
      break;
    case ImageError::afterEnd:
      what = "RECORD AFTER END RECORD !";
      break;
    case ImageError::noEndRecord:
      what = "END RECORD MISSING !";
      break;
    case ImageError::beyondBuffer:
      // This address is the sum that ImageStage::store refused, formed in 64 bits and possibly
      // past 32, so it is not narrowed. Even nine digits fit the 38 columns.
      return printed("LINE %u: %05llX BEYOND BUFFER !", unsigned(r.line), static_cast<unsigned long long>(r.address));
    case ImageError::twoValues:
      return printed("LINE %u: %05X GIVEN TWO VALUES !", unsigned(r.line), unsigned(r.address));
    case ImageError::tooLong:
      what = "RECORD TOO LONG !";
      break;
    case ImageError::fileTooLarge:
      return "FILE TOO LARGE !";
    case ImageError::readError:
      what = "READ ERROR !";
      break;
  }
  return printed("LINE %u: %s", unsigned(r.line), what);
}

std::string image_loaded_text(const ImageReadResult& read) {
  // A file can be good and hold no data bytes, for example only an end record; lowest and highest
  // then mean nothing.
  if (!read.filled) return "Loaded no data";
  return printed("Loaded %05X-%05X", unsigned(read.lowest), unsigned(read.highest));
}
