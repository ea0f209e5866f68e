// The real terminal: mirrors the virtual screen with ncursesw and reads keys.
//
// It does nothing at all unless standard output is a terminal: no drawing and
// no control sequence reaches a pipe, a log file or cron's mail. On a
// terminal, the full screen is entered only when something is drawn, so that
// a run that only writes console lines (the help screen, a refusal) never
// flashes a screen. Console lines leave the full screen first, so that they
// stay readable after the program ends.
//
// Keys are decoded by curses from TERM's description, with the sequences
// that xterm-like terminals, tmux and the Linux console send added where the
// description lacks them. The terminal is given back when the program ends,
// also when a signal ends it (terminal_restore.h).
//
// A terminal smaller than the screen's 80 x 25 shows one line that says
// the size needed and the size it has, redrawn as it is resized, and the
// screen again once it is large enough.
#pragma once

#include <chrono>
#include <string>
#include <string_view>

#include "platform/console.h"
#include "platform/keyboard.h"
#include "platform/screen.h"

namespace voziza {

class Terminal final : public ScreenObserver {
 public:
  // `programName` starts the line shown on a terminal too small for the
  // screen (terminal_size.h).
  explicit Terminal(Screen& screen, std::string_view programName = "voziza");
  ~Terminal() override;
  Terminal(const Terminal&) = delete;
  Terminal& operator=(const Terminal&) = delete;

  // Whether standard output is a terminal that TERM describes well enough
  // to draw on; the screen's shown() says the same.
  bool present() const { return present_; }
  bool inFullScreen() const { return fullScreen_; }

  void screenChanged(ScreenChange change) override;
  // Draws the virtual screen now.
  void refresh();
  // Restores the terminal to its normal state; the next drawing enters the
  // full screen again.
  void leaveFullScreen();

  // Waits for a key and returns it in the kit's codes. While the terminal
  // is smaller than the screen, it shows a line that says so instead, and
  // every key but F10 is dropped.
  int readKey();

 private:
  void enterFullScreen();
  void draw();
  void drawTooSmall();
  // Takes the terminal's size now; true when it changed.
  bool followTerminalSize();
  bool tooSmall() const;
  bool acceptsKey(int code);
  int readKeyFullScreen();
  int readKeyRaw();

  Screen& screen_;
  std::string programName_;
  bool present_ = false;
  bool fullScreen_ = false;
  bool tooSmallShown_ = false;  // the terminal shows the size line now
  bool colours_ = false;
  bool unicode_ = false;          // the locale's character set is UTF-8
  void* cursesScreen_ = nullptr;  // curses' SCREEN while in the full screen
  std::chrono::steady_clock::time_point lastDraw_{};
};

// Console lines on standard output, after the terminal has left the full
// screen; diagnostics on standard error.
class TerminalConsole final : public Console {
 public:
  explicit TerminalConsole(Terminal& terminal) : terminal_(terminal) {}
  void write(std::string_view text) override;
  void diagnostic(std::string_view line) override;

 private:
  Terminal& terminal_;
};

// Keys from the terminal on standard input; none when it is not a terminal.
class TerminalKeyboard final : public Keyboard {
 public:
  explicit TerminalKeyboard(Terminal& terminal);
  bool canAnswer() const override { return canAnswer_; }
  int readKey() override;

 private:
  Terminal& terminal_;
  bool canAnswer_;
};

}  // namespace voziza
