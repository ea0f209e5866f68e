#include "platform/terminal.h"

#include <curses.h>
#include <poll.h>
#include <sys/ioctl.h>
#include <term.h>
#include <termios.h>
#include <unistd.h>

#include <langinfo.h>

#include <algorithm>
#include <cerrno>
#include <clocale>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <optional>
#include <string>
#include <vector>

#include "platform/cp437.h"
#include "platform/standard_output.h"
#include "platform/terminal_restore.h"
#include "platform/terminal_size.h"

namespace voziza {
namespace {

constexpr auto kDrawInterval = std::chrono::milliseconds(40);
constexpr int kEscapeDelayMs = 25;

// DOS colour numbers in curses' order (DOS: blue 1, red 4; curses: red 1, blue 4).
constexpr short kCursesColour[8] = {COLOR_BLACK, COLOR_BLUE,    COLOR_GREEN,  COLOR_CYAN,
                                    COLOR_RED,   COLOR_MAGENTA, COLOR_YELLOW, COLOR_WHITE};

struct TerminalKind {
  bool usable = false;  // TERM names a terminal whose cursor can be placed
  bool colours = false;
  std::optional<TerminalTypeTrouble> trouble;  // why it is not usable
};

bool isString(const char* capability) {
  return capability != nullptr && capability != reinterpret_cast<const char*>(-1);
}

const char* capabilityString(const char* name) {
  return tigetstr(const_cast<char*>(name));
}

TerminalKind unusable(TerminalTypeTrouble::Kind trouble, const char* term) {
  TerminalKind kind;
  kind.trouble = TerminalTypeTrouble{trouble, term};
  return kind;
}

TerminalKind terminalKind() {
  using Trouble = TerminalTypeTrouble::Kind;
  const char* term = std::getenv("TERM");
  if (term == nullptr || *term == '\0') return unusable(Trouble::kUnset, "");
  TERMINAL* saved = cur_term;
  int error = 0;
  if (setupterm(term, STDOUT_FILENO, &error) != OK) return unusable(Trouble::kUnknown, term);
  TerminalKind kind;
  kind.usable = isString(capabilityString("cup"));
  kind.colours = tigetnum(const_cast<char*>("colors")) >= 8;
  del_curterm(cur_term);
  set_curterm(saved);
  if (!kind.usable) return unusable(Trouble::kCannotPlaceCursor, term);
  return kind;
}

// A capability without its padding ("$<5>"), which only slow terminals need.
std::string withoutPadding(const char* capability) {
  std::string text;
  if (!isString(capability)) return text;
  for (const char* c = capability; *c != '\0'; ++c) {
    if (c[0] == '$' && c[1] == '<') {
      while (*c != '\0' && *c != '>')
        ++c;
      if (*c == '\0') break;
      continue;
    }
    text.push_back(*c);
  }
  return text;
}

// What ends the full screen, as endwin() would write it: colours and
// attributes off, the cursor to the last line and visible, the keypad back
// to its normal mode, the alternate screen left.
std::string leavingSequence() {
  std::string sequence = withoutPadding(capabilityString("sgr0"));
  sequence += withoutPadding(capabilityString("op"));
  const char* cursorAddress = capabilityString("cup");
  if (isString(cursorAddress)) sequence += withoutPadding(tiparm(cursorAddress, LINES - 1, 0));
  sequence += withoutPadding(capabilityString("cnorm"));
  sequence += withoutPadding(capabilityString("rmkx"));
  sequence += withoutPadding(capabilityString("rmcup"));
  return sequence;
}

// Sequences that terminals send for the keys the kit knows, beside those
// that TERM's description names: a terminal often sends what another
// description expects (the Linux console's F1 is ESC [ [ A, tmux and xterm
// send ESC O P; arrows come as ESC [ A or ESC O A depending on the keypad
// mode). Each is added only where the description has nothing for it.
struct KeySequence {
  const char* sequence;
  int code;
};

constexpr KeySequence kKeySequences[] = {
    {"\033OP", KEY_F(1)},   {"\033OQ", KEY_F(2)},    {"\033OR", KEY_F(3)},   {"\033OS", KEY_F(4)},
    {"\033[11~", KEY_F(1)}, {"\033[12~", KEY_F(2)},  {"\033[13~", KEY_F(3)}, {"\033[14~", KEY_F(4)},
    {"\033[15~", KEY_F(5)}, {"\033[17~", KEY_F(6)},  {"\033[18~", KEY_F(7)}, {"\033[19~", KEY_F(8)},
    {"\033[20~", KEY_F(9)}, {"\033[21~", KEY_F(10)}, {"\033[[A", KEY_F(1)},  {"\033[[B", KEY_F(2)},
    {"\033[[C", KEY_F(3)},  {"\033[[D", KEY_F(4)},   {"\033[[E", KEY_F(5)},  {"\033[A", KEY_UP},
    {"\033[B", KEY_DOWN},   {"\033[C", KEY_RIGHT},   {"\033[D", KEY_LEFT},   {"\033OA", KEY_UP},
    {"\033OB", KEY_DOWN},   {"\033OC", KEY_RIGHT},   {"\033OD", KEY_LEFT},   {"\033[H", KEY_HOME},
    {"\033[F", KEY_END},    {"\033OH", KEY_HOME},    {"\033OF", KEY_END},    {"\033[1~", KEY_HOME},
    {"\033[4~", KEY_END},   {"\033[7~", KEY_HOME},   {"\033[8~", KEY_END},   {"\033[2~", KEY_IC},
    {"\033[3~", KEY_DC},    {"\033[5~", KEY_PPAGE},  {"\033[6~", KEY_NPAGE}, {"\033[Z", KEY_BTAB},
};

// Outside a UTF-8 locale the terminal's own line-drawing set stands in for
// the box lines (double lines drawn single), blocks for the shades; any other
// character of the upper half shows as "?".
struct LineDrawing {
  const char* characters;  // in code page 437
  char acs;                // the line-drawing set's letter for them
};

const LineDrawing kLineDrawing[] = {
    {"\xB3\xBA", 'x'},          // vertical
    {"\xC4\xCD", 'q'},          // horizontal
    {"\xDA\xC9\xD5\xD6", 'l'},  // upper left
    {"\xBF\xBB\xB8\xB7", 'k'},  // upper right
    {"\xC0\xC8\xD4\xD3", 'm'},  // lower left
    {"\xD9\xBC\xBE\xBD", 'j'},  // lower right
    {"\xC3\xCC\xC6\xC7", 't'},  // tee pointing right
    {"\xB4\xB9\xB5\xB6", 'u'},  // tee pointing left
    {"\xC2\xCB\xD1\xD2", 'w'},  // tee pointing down
    {"\xC1\xCA\xCF\xD0", 'v'},  // tee pointing up
    {"\xC5\xCE\xD7\xD8", 'n'},  // cross
    {"\xB0\xB1\xB2", 'a'},      // shades
    {"\xDB", '0'},              // block
};

chtype lineDrawingFallback(unsigned char character) {
  for (const LineDrawing& drawing : kLineDrawing) {
    if (std::strchr(drawing.characters, character) != nullptr) return NCURSES_ACS(drawing.acs);
  }
  return '?';
}

void defineKeySequences() {
  for (const KeySequence& key : kKeySequences) {
    if (key_defined(key.sequence) == 0) define_key(key.sequence, key.code);
  }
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

Terminal::Terminal(Screen& screen, std::string_view programName)
    : screen_(screen), programName_(programName) {
  if (::isatty(STDOUT_FILENO) == 1) {
    // Characters beyond ASCII (the box lines above all) reach the terminal
    // only in the character set of the user's locale.
    std::setlocale(LC_CTYPE, "");
    unicode_ = std::strcmp(nl_langinfo(CODESET), "UTF-8") == 0;
    TerminalKind kind = terminalKind();
    present_ = kind.usable;
    colours_ = kind.colours;
    screen_.setMonochrome(!colours_);
    screen_.setTerminalTypeTrouble(kind.trouble);
  }
  screen_.setShown(present_);
  screen_.setObserver(this);
  // Installed on every run, cron's included: the handlers also hold back a
  // signal until the pack in progress is done.
  terminal_restore::install();
}

Terminal::~Terminal() {
  screen_.setObserver(nullptr);
  leaveFullScreen();
  terminal_restore::uninstall();
}

void Terminal::enterFullScreen() {
  if (!present_ || fullScreen_) return;
  termios modes;
  bool haveModes = ::tcgetattr(STDOUT_FILENO, &modes) == 0;
  SCREEN* cursesScreen = newterm(nullptr, stdout, stdin);
  if (cursesScreen == nullptr) {
    present_ = false;
    screen_.setShown(false);
    return;
  }
  cursesScreen_ = cursesScreen;
  fullScreen_ = true;
  cbreak();
  noecho();
  nonl();
  keypad(stdscr, TRUE);
  defineKeySequences();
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
  if (haveModes) terminal_restore::arm(STDOUT_FILENO, modes, leavingSequence());
}

void Terminal::leaveFullScreen() {
  if (!fullScreen_) return;
  terminal_restore::disarm();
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

bool Terminal::followTerminalSize() {
  winsize size{};
  if (::ioctl(STDOUT_FILENO, TIOCGWINSZ, &size) != 0 || size.ws_row == 0 || size.ws_col == 0)
    return false;
  if (size.ws_row == LINES && size.ws_col == COLS) return false;
  resize_term(size.ws_row, size.ws_col);
  clearok(stdscr, TRUE);
  return true;
}

bool Terminal::tooSmall() const {
  return !holdsTheScreen(COLS, LINES);
}

void Terminal::draw() {
  lastDraw_ = std::chrono::steady_clock::now();
  // A resize during a pack is seen here, not only at the next key wait.
  followTerminalSize();
  if (tooSmall()) {
    drawTooSmall();
    return;
  }
  if (tooSmallShown_) {
    // The size line may stand beyond the screen's 80 x 25 cells.
    tooSmallShown_ = false;
    erase();
    clearok(stdscr, TRUE);
  }
  for (int row = 1; row <= Screen::kRows; ++row) {
    for (int column = 1; column <= Screen::kColumns; ++column) {
      // curses draws the last cell of the screen without scrolling (it
      // inserts the character where the terminal allows), though the call
      // reports that the cursor could not move past it.
      const Cell& cell = screen_.cell(column, row);
      attr_t attributes = A_NORMAL;
      short pair = 0;
      if (colours_ && has_colors()) {
        pair = pairOf(cell.attribute);
        if (COLORS < 16 && (cell.attribute & 8)) attributes |= A_BOLD;
      } else if ((cell.attribute & 0x0F) == 15) {
        attributes |= A_BOLD;
      }
      if (!unicode_ && cell.character >= 128) {
        mvaddch(row - 1, column - 1,
                lineDrawingFallback(cell.character) | attributes |
                    static_cast<chtype>(COLOR_PAIR(pair)));
        continue;
      }
      wchar_t glyph[2] = {static_cast<wchar_t>(cp437ToUnicode(cell.character)), L'\0'};
      cchar_t drawn;
      setcchar(&drawn, glyph, attributes, pair, nullptr);
      mvadd_wch(row - 1, column - 1, &drawn);
    }
  }
  curs_set(screen_.cursorShape() == CursorShape::kHidden ? 0 : 1);
  move(screen_.cursorRow() - 1, screen_.cursorColumn() - 1);
  ::refresh();
}

void Terminal::drawTooSmall() {
  if (!tooSmallShown_) {
    tooSmallShown_ = true;
    clearok(stdscr, TRUE);
  }
  erase();
  const std::vector<std::string> text = tooSmallLines(programName_, COLS, LINES);
  const int top = std::max(0, (LINES - static_cast<int>(text.size())) / 2);
  int row = top;
  for (const std::string& line : text) {
    if (row >= LINES) break;
    const int column = std::max(0, (COLS - static_cast<int>(line.size())) / 2);
    mvaddnstr(row++, column, line.c_str(), COLS - column);
  }
  curs_set(0);
  ::refresh();
}

int Terminal::readKey() {
  return fullScreen_ ? readKeyFullScreen() : readKeyRaw();
}

int Terminal::readKeyFullScreen() {
  draw();
  for (;;) {
    wint_t character = 0;
    errno = 0;
    int kind = get_wch(&character);
    if (kind == ERR) {
      // A blocking read ends without a key only when a signal came in or the
      // terminal is gone (hung up); then no keyboard can answer any more.
      if (errno == EINTR) continue;
      return key::kNone;
    }
    if (kind == KEY_CODE_YES) {
      if (character == KEY_RESIZE) {
        clearok(stdscr, TRUE);
        draw();
        continue;
      }
      int code = keyFromCurses(static_cast<int>(character));
      if (acceptsKey(code)) return code;
      continue;
    }
    int code = keyFromCharacter(character);
    if (acceptsKey(code)) return code;
  }
}

bool Terminal::acceptsKey(int code) {
  if (code == key::kNone) return false;
  if (followTerminalSize()) draw();
  // Nobody sees what a key would do on a terminal too small for the
  // screen; only F10, which ends the menu, still counts.
  return !tooSmall() || code == key::kF10;
}

int Terminal::readKeyRaw() {
  std::fflush(stdout);
  termios saved;
  if (::tcgetattr(STDIN_FILENO, &saved) != 0) return key::kNone;
  termios raw = saved;
  raw.c_lflag &= static_cast<tcflag_t>(~(ICANON | ECHO));
  raw.c_cc[VMIN] = 1;
  raw.c_cc[VTIME] = 0;
  terminal_restore::arm(STDIN_FILENO, saved, {});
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
  terminal_restore::disarm();
  return code;
}

void TerminalConsole::write(std::string_view text) {
  terminal_.leaveFullScreen();
  standard_output::write(text);
}

void TerminalConsole::diagnostic(std::string_view line) {
  terminal_.leaveFullScreen();
  std::fflush(stdout);
  if (!line.empty()) std::fwrite(line.data(), 1, line.size(), stderr);
  std::fputc('\n', stderr);
  std::fflush(stderr);
}

TerminalKeyboard::TerminalKeyboard(Terminal& terminal)
    : terminal_(terminal), canAnswer_(::isatty(STDIN_FILENO) == 1) {}

int TerminalKeyboard::readKey() {
  if (!canAnswer_) return key::kNone;
  int key = terminal_.readKey();
  // A terminal that hung up answers no more.
  if (key == key::kNone) canAnswer_ = false;
  return key;
}

}  // namespace voziza
