// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The user's terminal, through ncursesw: the emulated 80 x 25 screen is drawn at its top left
// corner, keys are decoded to PC keyboard codes. Install the abort signal handlers before
// constructing one, so that ncurses leaves SIGINT, SIGTERM and SIGHUP to them.
#include <array>
#include <cstdint>
#include <string>

#include "platform/key_decoder.h"
#include "platform/terminal.h"
#include "platform/text_screen.h"

class NcursesTerminal : public Terminal {
 public:
  // program_name appears in the message shown while the terminal is too small.
  explicit NcursesTerminal(std::string program_name = "eprog");
  ~NcursesTerminal() override;
  NcursesTerminal(const NcursesTerminal&) = delete;
  NcursesTerminal& operator=(const NcursesTerminal&) = delete;

  void present(const TextScreen& screen) override;
  int read_key() override;
  bool key_waiting() override;
  void beep() override;
  void pause_ms(int ms) override;
  void suspend() override;
  void resume() override;

  // Gives the terminal back in its normal state (echo, cursor, line mode). Safe to call twice;
  // the destructor calls it too.
  void shutdown();
  // The same at a program's normal end, leaving its last screen visible: ncurses draws on the
  // terminal's alternate screen, which vanishes with shutdown, so the screen is written again
  // as text on the normal one, with the shell's next line below it.
  void shutdown_leaving_screen(const TextScreen& screen);

 private:
  bool poll_input(int wait_ms);
  void redraw();
  bool follow_size();
  void draw_cell(int row, int col, const ScreenCell& cell);
  void show_too_small(int height, int width);

  std::string programName_;
  bool active_ = false;
  bool utf8_ = true;
  KeyDecoder decoder_;
  const TextScreen* last_ = nullptr;
  std::array<std::array<ScreenCell, TextScreen::cols>, TextScreen::rows> drawn_{};
  bool drawnValid_ = false;
  uint64_t drawnGeneration_ = 0;
  int drawnCursorRow_ = -1;
  int drawnCursorCol_ = -1;
  bool tooSmall_ = false;
  int tooSmallHeight_ = 0;
  int tooSmallWidth_ = 0;
};
