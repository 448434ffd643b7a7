// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// Intel HEX: lines ":ccaaaatt<data>ss", a count of data bytes, a 16-bit address, a record type,
// the data and a checksum that makes all bytes of the record add up to 0 modulo 256.
//
// Types 00 data, 01 end of file, 02 extended segment address (the base is the value times 16,
// and a record's offsets wrap within its 64 KiB segment, as 8086 segment arithmetic does), 03
// start segment address, 04 extended linear address (the upper 16 bits of a 32-bit address; a
// record may run on past its 64 KiB window) and 05 start linear address. The start addresses mean
// nothing to a chip image and are checked only for their form.
#include <cstdint>
#include <span>
#include <string>

#include "buffer/image_lines.h"
#include "buffer/image_text.h"

// Reads the whole file into image, data byte at file address f to image[start + f]. The image
// changes only when the file is good: every record well formed with its checksum, the end record
// present and nothing but blank lines after it, every byte inside the image.
ImageReadResult read_intel_hex(ImageLines& lines, std::span<uint8_t> image, uint32_t start);

// image[first..last] (last included) as Intel HEX: 16 data bytes a record, never across a 64 KiB
// boundary, an extended linear address record before the first record above FFFFh and at each
// boundary passed after it, then the end record. Lines end in LF.
std::string intel_hex_text(std::span<const uint8_t> image, uint32_t first, uint32_t last);
