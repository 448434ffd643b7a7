// SPDX-License-Identifier: GPL-3.0-or-later
#include "setup/setup_program.h"

#include <algorithm>
#include <string>

#include "platform/image_writer.h"
#include "platform/key_codes.h"

namespace {
constexpr const char* jumperTexts[8] = {
    "200H  PIN 1", "220H  PIN 2", "240H  PIN 3", "260H  PIN 4",
    "280H  PIN 5", "2A0H  PIN 6", "2C0H  PIN 7", "2E0H  PIN 8",
};

// Eight columns each, so that a new value covers the old one completely.
constexpr const char* speedTexts[8] = {
    "XT/4.77M", "XT/6 M  ", "XT/8 M  ", "XT/10 M ", "AT/ 6 M ", "AT/ 8 M ", "AT/10 M ", "AT/12 M ",
};

bool is_setting_digit(int ch) { return ch >= '1' && ch <= '8'; }

void show_jumper(Console& con, uint8_t digit) { con.put_text_at(10, 46, jumperTexts[digit - '1']); }
void show_speed(Console& con, uint8_t digit) { con.put_text_at(11, 46, speedTexts[digit - '1']); }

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
  con.put_text_at(6, 17, "        SETUP PROGRAMM\n");
  con.put_text_at(7, 17, "  ADAPTER I/O ADDRESS AND PC TYPE FOR EPROG\n");
  con.put_text_at(8, 17, "--------------------------------------------\n");
  con.draw_frame(9, 17, 12, 60);
  con.put_text_at(10, 18, " CURRENT I/O ADDRESS IS   : \n");
  con.put_text_at(11, 18, " PC  TYPE  &  SPEED  IS   : \n");
  con.put_text_at(13, 25, "(A) CHANGE I/O ADDRESS.\n");
  con.put_text_at(14, 25, "(F) CHANGE PC TYPE & SPEED.\n");
  con.put_text_at(15, 25, "     <ESC>  EXIT.\n");
}

void change_io_address(Console& con, SetupRecord& record) {
  con.draw_frame(16, 22, 18, 58);
  con.put_text_at(16, 35, "CHANGE I/O ADDRESS");
  con.put_text_at(17, 24, "JUMPER IN WHICH POSITION (1-8) : ");
  const int key = con.get_key();
  if (!is_setting_digit(key)) return;
  record.bytes[0] = uint8_t(key);
  show_jumper(con, record.bytes[0]);
}

void change_pc_speed(Console& con, SetupRecord& record) {
  con.draw_frame(16, 17, 19, 60);
  con.put_text_at(17, 19, "1.XT/4.77M  2.XT/6M  3.XT/8M   4.XT/10M");
  con.put_text_at(18, 19, "5.AT/6M     6.AT/8M  7.AT/10M  8.AT/12M");
  con.put_text_at(16, 40, "CHANGE OSC.FREQ");
  con.put_text_at(19, 44, "  SELECT :   ");
  con.set_cursor(19, 55);
  const int key = con.get_key();
  if (!is_setting_digit(key)) return;
  record.bytes[1] = uint8_t(key);
  show_speed(con, record.bytes[1]);
}

int setup_program(Console& con, const std::string& dir) {
  show_setup_screen(con);
  const std::string path = setup_file_path(dir);
  SetupRecord record;
  read_setup_record(path, record);
  show_record(con, record);

  for (;;) {
    con.clear_window(16, 17, 19, 61);
    con.put_text_at(16, 25, "          WHICH ONE ?  ");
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
