// The 80 x 25 text screen of the screen kit, held in memory.
//
// This virtual screen is the truth: the kit's drawing operations change its
// cells (a code page 437 byte and an attribute each), its cursor and cursor
// shape, and tests read them back. A terminal backend (terminal.h) observes
// it and mirrors it to a real terminal. Columns and rows are 1-based.
#pragma once

#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <utility>

namespace voziza {

// A text attribute: foreground colour in the low four bits, background above.
inline std::uint8_t textAttribute(std::uint8_t foreground, std::uint8_t background) {
  return static_cast<std::uint8_t>(((background & 0x0F) << 4) | (foreground & 0x0F));
}

struct Cell {
  std::uint8_t character = ' ';
  std::uint8_t attribute = 0x07;
  bool operator==(const Cell&) const = default;
};

enum class CursorShape { kNormal, kHidden };

// What changed on the screen.
enum class ScreenChange {
  kCells,    // characters were drawn
  kCleared,  // the whole screen was blanked
  kCursor,   // the cursor moved or changed its shape
};

// Told about every change, so that a mirror can follow.
class ScreenObserver {
 public:
  virtual ~ScreenObserver() = default;
  virtual void screenChanged(ScreenChange change) = 0;
};

// Why a terminal on standard output is not drawn on: TERM gives no
// description of it that can place the cursor.
struct TerminalTypeTrouble {
  enum class Kind {
    kUnset,              // TERM is not set, or empty
    kUnknown,            // no description of that name is installed
    kCannotPlaceCursor,  // the description has no cursor addressing (TERM=dumb)
  };
  Kind kind;
  std::string term;  // TERM's value
  bool operator==(const TerminalTypeTrouble&) const = default;
};

class Screen {
 public:
  static constexpr int kColumns = 80;
  static constexpr int kRows = 25;

  Screen();

  // Writes the text from that cell on, continuing on the next row past
  // column 80 as the display's memory does; nothing is written past the
  // last cell of the screen.
  void writeAt(int column, int row, std::uint8_t foreground, std::uint8_t background,
               std::string_view text);
  // Writes the text starting at column 40 - (length div 2).
  void writeCentred(int row, std::uint8_t foreground, std::uint8_t background,
                    std::string_view text);
  void clearRectangle(int left, int top, int right, int bottom, std::uint8_t foreground,
                      std::uint8_t background);
  // A box of style 4: corners 213 184 212 190, 205 across, 179 down, in the
  // given colours; its inside is cleared in 15 on 0.
  void box(int left, int top, int right, int bottom, std::uint8_t foreground,
           std::uint8_t background);
  // Blanks the whole screen in 7 on 0 and homes the cursor.
  void clearScreen();

  void setCursor(int column, int row);
  void setCursorShape(CursorShape shape);
  int cursorColumn() const { return cursorColumn_; }
  int cursorRow() const { return cursorRow_; }
  CursorShape cursorShape() const { return cursorShape_; }

  // Whether the display is monochrome; the terminal backend sets it.
  bool monochrome() const { return monochrome_; }
  void setMonochrome(bool monochrome) { monochrome_ = monochrome; }

  // Whether somebody sees the screen: false when the terminal backend finds
  // that standard output is no terminal. A screen without a backend counts
  // as seen.
  bool shown() const { return shown_; }
  void setShown(bool shown) { shown_ = shown; }
  // Set by the backend when standard output is a terminal but TERM names
  // no usable description of it, so that the screen is not shown.
  const std::optional<TerminalTypeTrouble>& terminalTypeTrouble() const {
    return terminalTypeTrouble_;
  }
  void setTerminalTypeTrouble(std::optional<TerminalTypeTrouble> trouble) {
    terminalTypeTrouble_ = std::move(trouble);
  }

  const Cell& cell(int column, int row) const;
  // The characters of a row (or of columns first..last), for tests and mirrors.
  std::string rowText(int row, int first = 1, int last = kColumns) const;

  void setObserver(ScreenObserver* observer) { observer_ = observer; }

 private:
  void put(int index, std::uint8_t character, std::uint8_t attribute);
  void changed(ScreenChange change) {
    if (observer_ != nullptr) observer_->screenChanged(change);
  }

  std::array<Cell, kColumns * kRows> cells_;
  int cursorColumn_ = 1;
  int cursorRow_ = 1;
  CursorShape cursorShape_ = CursorShape::kNormal;
  bool monochrome_ = false;
  bool shown_ = true;
  std::optional<TerminalTypeTrouble> terminalTypeTrouble_;
  ScreenObserver* observer_ = nullptr;
};

}  // namespace voziza
