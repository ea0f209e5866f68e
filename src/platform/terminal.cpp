#include "platform/terminal.h"

#include <curses.h>
#include <poll.h>
#include <term.h>
#include <termios.h>
#include <unistd.h>

#include <clocale>
#include <cstdio>

#include "platform/cp437.h"

namespace voziza {
namespace {

constexpr auto kDrawInterval = std::chrono::milliseconds(40);
constexpr int kEscapeDelayMs = 25;

// DOS colour numbers in curses' order (DOS: blue 1, red 4; curses: red 1, blue 4).
constexpr short kCursesColour[8] = {COLOR_BLACK, COLOR_BLUE,    COLOR_GREEN,  COLOR_CYAN,
                                    COLOR_RED,   COLOR_MAGENTA, COLOR_YELLOW, COLOR_WHITE};

bool terminalHasColours() {
  TERMINAL* saved = cur_term;
  int error = 0;
  if (setupterm(nullptr, STDOUT_FILENO, &error) != OK) return false;
  int colours = tigetnum(const_cast<char*>("colors"));
  del_curterm(cur_term);
  set_curterm(saved);
  return colours >= 8;
}

// One colour pair per DOS attribute: background 0-7 times foreground 0-15.
short pairOf(std::uint8_t attribute) {
  return static_cast<short>(attribute & 0x7F) + 1;
}

int keyFromCurses(int code) {
  if (code >= KEY_F(1) && code <= KEY_F(10)) return key::kF1 + (code - KEY_F(1));
  switch (code) {
    case KEY_UP:
      return key::kUp;
    case KEY_DOWN:
      return key::kDown;
    case KEY_LEFT:
      return key::kLeft;
    case KEY_RIGHT:
      return key::kRight;
    case KEY_HOME:
      return key::kHome;
    case KEY_END:
      return key::kEnd;
    case KEY_PPAGE:
      return key::kPageUp;
    case KEY_NPAGE:
      return key::kPageDown;
    case KEY_IC:
      return key::kInsert;
    case KEY_DC:
      return key::kDelete;
    case KEY_BTAB:
      return key::kShiftTab;
    case KEY_BACKSPACE:
      return key::kBackspace;
    case KEY_ENTER:
      return key::kEnter;
    default:
      return key::kNone;
  }
}

int keyFromCharacter(wint_t character) {
  switch (character) {
    case '\n':
    case '\r':
      return key::kEnter;
    case 127:
    case 8:
      return key::kBackspace;
    default:
      return character < 128 ? static_cast<int>(character) : key::kNone;
  }
}

}  // namespace

Terminal::Terminal(Screen& screen) : screen_(screen) {
  present_ = ::isatty(STDOUT_FILENO) == 1;
  if (present_) {
    colours_ = terminalHasColours();
    screen_.setMonochrome(!colours_);
  }
  screen_.setObserver(this);
}

Terminal::~Terminal() {
  screen_.setObserver(nullptr);
  leaveFullScreen();
}

void Terminal::enterFullScreen() {
  if (!present_ || fullScreen_) return;
  // Curses writes the box lines and the other characters beyond ASCII only
  // in the character set of the terminal's locale; in the C locale it
  // drops them.
  std::setlocale(LC_CTYPE, "");
  SCREEN* cursesScreen = newterm(nullptr, stdout, stdin);
  if (cursesScreen == nullptr) {
    present_ = false;
    return;
  }
  cursesScreen_ = cursesScreen;
  fullScreen_ = true;
  cbreak();
  noecho();
  nonl();
  keypad(stdscr, TRUE);
  set_escdelay(kEscapeDelayMs);
  if (colours_ && has_colors()) {
    start_color();
    for (int attribute = 0; attribute < 128; ++attribute) {
      short foreground = kCursesColour[attribute & 7];
      short background = kCursesColour[(attribute >> 4) & 7];
      if (COLORS >= 16 && (attribute & 8)) foreground = static_cast<short>(foreground + 8);
      init_pair(pairOf(static_cast<std::uint8_t>(attribute)), foreground, background);
    }
  }
  clearok(stdscr, TRUE);
}

void Terminal::leaveFullScreen() {
  if (!fullScreen_) return;
  endwin();
  delscreen(static_cast<SCREEN*>(cursesScreen_));
  cursesScreen_ = nullptr;
  fullScreen_ = false;
  std::fflush(stdout);
}

void Terminal::screenChanged(ScreenChange change) {
  if (!present_) return;
  if (!fullScreen_) {
    if (change != ScreenChange::kCells) return;
    enterFullScreen();
    draw();
    return;
  }
  auto now = std::chrono::steady_clock::now();
  if (now - lastDraw_ >= kDrawInterval) draw();
}

void Terminal::refresh() {
  if (fullScreen_) draw();
}

void Terminal::draw() {
  lastDraw_ = std::chrono::steady_clock::now();
  for (int row = 1; row <= Screen::kRows && row <= LINES; ++row) {
    for (int column = 1; column <= Screen::kColumns && column <= COLS; ++column) {
      // The last cell of the screen is left alone: writing it scrolls some terminals.
      if (row == LINES && column == COLS) continue;
      const Cell& cell = screen_.cell(column, row);
      wchar_t glyph[2] = {static_cast<wchar_t>(cp437ToUnicode(cell.character)), L'\0'};
      attr_t attributes = A_NORMAL;
      short pair = 0;
      if (colours_ && has_colors()) {
        pair = pairOf(cell.attribute);
        if (COLORS < 16 && (cell.attribute & 8)) attributes |= A_BOLD;
      } else if ((cell.attribute & 0x0F) == 15) {
        attributes |= A_BOLD;
      }
      cchar_t drawn;
      setcchar(&drawn, glyph, attributes, pair, nullptr);
      mvadd_wch(row - 1, column - 1, &drawn);
    }
  }
  curs_set(screen_.cursorShape() == CursorShape::kHidden ? 0 : 1);
  move(screen_.cursorRow() - 1, screen_.cursorColumn() - 1);
  ::refresh();
}

int Terminal::readKey() {
  return fullScreen_ ? readKeyFullScreen() : readKeyRaw();
}

int Terminal::readKeyFullScreen() {
  draw();
  for (;;) {
    wint_t character = 0;
    int kind = get_wch(&character);
    if (kind == ERR) continue;
    if (kind == KEY_CODE_YES) {
      if (character == KEY_RESIZE) {
        clearok(stdscr, TRUE);
        draw();
        continue;
      }
      int code = keyFromCurses(static_cast<int>(character));
      if (code != key::kNone) return code;
      continue;
    }
    int code = keyFromCharacter(character);
    if (code != key::kNone) return code;
  }
}

int Terminal::readKeyRaw() {
  std::fflush(stdout);
  termios saved;
  if (::tcgetattr(STDIN_FILENO, &saved) != 0) return key::kNone;
  termios raw = saved;
  raw.c_lflag &= static_cast<tcflag_t>(~(ICANON | ECHO));
  raw.c_cc[VMIN] = 1;
  raw.c_cc[VTIME] = 0;
  ::tcsetattr(STDIN_FILENO, TCSANOW, &raw);
  unsigned char byte = 0;
  int code = key::kNone;
  if (::read(STDIN_FILENO, &byte, 1) == 1) {
    code = keyFromCharacter(byte);
    if (code == key::kNone) code = byte;
    // An escape sequence (a function or arrow key) counts as one key.
    pollfd more{STDIN_FILENO, POLLIN, 0};
    while (::poll(&more, 1, kEscapeDelayMs) > 0) {
      if (::read(STDIN_FILENO, &byte, 1) != 1) break;
    }
  }
  ::tcsetattr(STDIN_FILENO, TCSANOW, &saved);
  return code;
}

void TerminalConsole::write(std::string_view text) {
  terminal_.leaveFullScreen();
  std::fwrite(text.data(), 1, text.size(), stdout);
  std::fflush(stdout);
}

void TerminalConsole::diagnostic(std::string_view line) {
  terminal_.leaveFullScreen();
  std::fflush(stdout);
  std::fwrite(line.data(), 1, line.size(), stderr);
  std::fputc('\n', stderr);
  std::fflush(stderr);
}

TerminalKeyboard::TerminalKeyboard(Terminal& terminal)
    : terminal_(terminal), canAnswer_(::isatty(STDIN_FILENO) == 1) {}

int TerminalKeyboard::readKey() {
  if (!canAnswer_) return key::kNone;
  return terminal_.readKey();
}

}  // namespace voziza
