// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// What the console needs from the user's terminal: render the emulated screen, deliver keys as the
// PC keyboard BIOS would (ASCII codes; extended keys as 0 followed by the scan code), ring the
// bell, pause, and step aside while another program owns the terminal.
#include "platform/text_screen.h"

class Terminal {
 public:
  virtual ~Terminal() = default;

  // Brings the terminal up to date with the screen. Cheap when nothing changed.
  virtual void present(const TextScreen& screen) = 0;

  // Waits for one key and returns its code 0..255; an extended key is two calls, 0 then the scan
  // code. Throws ProgramAbort on Ctrl-C or a signal, or when a scripted queue has run dry.
  virtual int read_key() = 0;

  // DOS keyboard status: is a key waiting? Never blocks.
  virtual bool key_waiting() = 0;

  virtual void beep() = 0;
  virtual void pause_ms(int ms) = 0;

  // Hands the terminal to a child program in its normal mode, and takes it back afterwards
  // (the screen is drawn again in full on the next present).
  virtual void suspend() = 0;
  virtual void resume() = 0;
};
