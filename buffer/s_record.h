// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// Motorola S-records: lines "Stcc<address><data>ss", a type digit, a count of the bytes that
// follow it, an address of 2, 3 or 4 bytes by type, the data, and a checksum that makes the low
// byte of the sum of count, address and data bytes and itself FFh.
//
// S0 header (its text means nothing to a chip image), S1/S2/S3 data with 16-, 24- and 32-bit
// addresses, S5/S6 the number of data records so far (16 and 24 bits), S7/S8/S9 the end with a
// start address. The end record is optional, as many tools leave it out; after it only blank
// lines may follow.
#include <cstdint>
#include <span>
#include <string>

#include "buffer/image_lines.h"
#include "buffer/image_text.h"

// Reads the whole file into image, data byte at file address f to image[start + f]. The image
// changes only when the file is good: every record well formed with its checksum, every count
// record equal to the data records before it, every byte inside the image.
ImageReadResult read_s_records(ImageLines& lines, std::span<uint8_t> image, uint32_t start);

// image[first..last] (last included) as S-records: an S0 header, 16 data bytes a record in S1
// when last is at most FFFFh and S2 beyond, an S5 count (S6 past FFFFh records) and the end
// record matching the data records (S9 or S8). Lines end in LF.
std::string s_record_text(std::span<const uint8_t> image, uint32_t first, uint32_t last);
