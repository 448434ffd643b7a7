// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The LOAD panel's lines for an image file: why it was refused, naming the line, or where a good
// one landed. Each fits the panel's 38 columns.
#include <string>

#include "buffer/image_file.h"

// For a load that is not ok(), except a file that did not open (that is "FILE NOT FOUND !").
std::string image_error_text(const ImageLoad& load);

// After a good load of a HEX or S-record file: "Loaded 08000-0FFFF", the lowest and highest
// buffer addresses stored, or "Loaded no data".
std::string image_loaded_text(const ImageReadResult& read);
