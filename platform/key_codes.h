// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The codes the PC keyboard BIOS delivers for the keys the screens react to, and the console
// control characters. Extended keys arrive as 0 followed by their scan code.
inline constexpr int keyBell = 7;
inline constexpr int keyBackspace = 8;
inline constexpr int keyTab = 9;
inline constexpr int keyEnter = 13;
inline constexpr int keyEsc = 27;
inline constexpr int keySpace = 32;
inline constexpr int keyDel = 127;
inline constexpr unsigned char bel = 7;
