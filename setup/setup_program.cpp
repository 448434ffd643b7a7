// SPDX-License-Identifier: GPL-3.0-or-later
#include "setup/setup_program.h"

#include <algorithm>
#include <string>

#include "platform/dos_names.h"
#include "platform/image_writer.h"
#include "platform/regular_file.h"
#include "platform/key_codes.h"

namespace {
constexpr const char* setupFileName = "SETUP.DAT";

constexpr const char* jumperTexts[8] = {
    "200H  PIN 1", "220H  PIN 2", "240H  PIN 3", "260H  PIN 4",
    "280H  PIN 5", "2A0H  PIN 6", "2C0H  PIN 7", "2E0H  PIN 8",
};

// Eight columns each, so that a new value covers the old one completely.
constexpr const char* speedTexts[8] = {
    "XT/4.77M", "XT/6 M  ", "XT/8 M  ", "XT/10 M ", "AT/ 6 M ", "AT/ 8 M ", "AT/10 M ", "AT/12 M ",
};

bool is_setting_digit(int ch) { return ch >= '1' && ch <= '8'; }

void place(Console& con, int row, int col, const char* text) {
  con.set_cursor(row, col);
  con.put_text(text);
}

void show_jumper(Console& con, uint8_t digit) { place(con, 10, 46, jumperTexts[digit - '1']); }
void show_speed(Console& con, uint8_t digit) { place(con, 11, 46, speedTexts[digit - '1']); }

// The record moves in binary: a text-mode transfer would turn an LF among bytes 2-15 into CR LF
// on the way out (and CR LF into LF on the way in), lengthening the record and shifting it. Only
// a regular file is read: anything else (a FIFO would block the start) counts as missing.
void read_setup_record(const std::string& path, SetupRecord& record) {
  std::string bytes;
  const FileRead read = read_regular_file(path, setupRecordSize, bytes);
  if (read == FileRead::missing || read == FileRead::notRegular) return;
  // A short file fills only the bytes it has; the others keep their start values.
  std::copy(bytes.begin(), bytes.end(), record.bytes);
}

// The file found under any case of its name is replaced rather than joined by a second one, by
// the same safe writer as eprog's files: a failed write leaves the old record whole. A file that
// cannot be written is left as it was, without a message.
void write_setup_record(const std::string& path, const SetupRecord& record) {
  std::string error;
  write_file_safely(path, std::string(reinterpret_cast<const char*>(record.bytes), setupRecordSize), error);
}

// A damaged byte shows and is saved as the digit 1.
void show_record(Console& con, SetupRecord& record) {
  if (!is_setting_digit(record.bytes[0])) record.bytes[0] = '1';
  show_jumper(con, record.bytes[0]);
  if (!is_setting_digit(record.bytes[1])) record.bytes[1] = '1';
  show_speed(con, record.bytes[1]);
}
}  // namespace

void show_setup_screen(Console& con) {
  con.clear_window(0, 0, 24, 79);
  con.draw_frame(5, 16, 21, 62);
  place(con, 6, 17, "        SETUP PROGRAMM\n");
  place(con, 7, 17, "  ADAPTER I/O ADDRESS AND PC TYPE FOR EPROG\n");
  place(con, 8, 17, "--------------------------------------------\n");
  con.draw_frame(9, 17, 12, 60);
  place(con, 10, 18, " CURRENT I/O ADDRESS IS   : \n");
  place(con, 11, 18, " PC  TYPE  &  SPEED  IS   : \n");
  place(con, 13, 25, "(A) CHANGE I/O ADDRESS.\n");
  place(con, 14, 25, "(F) CHANGE PC TYPE & SPEED.\n");
  place(con, 15, 25, "     <ESC>  EXIT.\n");
}

void change_io_address(Console& con, SetupRecord& record) {
  con.draw_frame(16, 22, 18, 58);
  place(con, 16, 35, "CHANGE I/O ADDRESS");
  place(con, 17, 24, "JUMPER IN WHICH POSITION (1-8) : ");
  const int key = con.get_key();
  if (!is_setting_digit(key)) return;
  record.bytes[0] = uint8_t(key);
  show_jumper(con, record.bytes[0]);
}

void change_pc_speed(Console& con, SetupRecord& record) {
  con.draw_frame(16, 17, 19, 60);
  place(con, 17, 19, "1.XT/4.77M  2.XT/6M  3.XT/8M   4.XT/10M");
  place(con, 18, 19, "5.AT/6M     6.AT/8M  7.AT/10M  8.AT/12M");
  place(con, 16, 40, "CHANGE OSC.FREQ");
  place(con, 19, 44, "  SELECT :   ");
  con.set_cursor(19, 55);
  const int key = con.get_key();
  if (!is_setting_digit(key)) return;
  record.bytes[1] = uint8_t(key);
  show_speed(con, record.bytes[1]);
}

int setup_program(Console& con, const std::string& dir) {
  show_setup_screen(con);
  const std::string path = resolve_dos_name(dir, setupFileName);
  SetupRecord record;
  read_setup_record(path, record);
  show_record(con, record);

  for (;;) {
    con.clear_window(16, 17, 19, 61);
    place(con, 16, 25, "          WHICH ONE ?  ");
    con.set_cursor(16, 47);
    const int key = con.get_key();
    con.clear_window(16, 17, 19, 61);
    const int choice = Console::fold_upper(key);
    if (choice == keyEsc) break;
    if (choice == 'A') change_io_address(con, record);
    if (choice == 'F') change_pc_speed(con, record);
  }

  write_setup_record(path, record);
  con.set_cursor(23, 0);
  con.flush();
  return 0;
}
