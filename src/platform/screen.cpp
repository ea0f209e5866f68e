/*
 * Holds the screen as one row-major array of cells and turns drawing calls into writes to it.
 * Coordinates off the screen are dropped or clamped first, the cells are stored, and only then is
 * the observer told, so a mirror that reads back through cell() during that call finds the new
 * state. put() notifies nobody, which lets a whole rectangle or box count as one change.
 */
#include "platform/screen.h"

#include <algorithm>

namespace voziza {
namespace {

constexpr std::uint8_t kTopLeft = 213;
constexpr std::uint8_t kTopRight = 184;
constexpr std::uint8_t kBottomLeft = 212;
constexpr std::uint8_t kBottomRight = 190;
constexpr std::uint8_t kHorizontal = 205;
constexpr std::uint8_t kVertical = 179;

// Column 1 of row 2 gives 80, and column 80 of row 25 gives 1999, the last cell.
int indexOf(int column, int row) {
  return (row - 1) * Screen::kColumns + (column - 1);
}

bool onScreen(int column, int row) {
  return column >= 1 && column <= Screen::kColumns && row >= 1 && row <= Screen::kRows;
}

}  // namespace

Screen::Screen() {
  cells_.fill(Cell{});
}

void Screen::put(int index, std::uint8_t character, std::uint8_t attribute) {
  if (index < 0 || index >= kColumns * kRows) return;
  cells_[static_cast<std::size_t>(index)] = Cell{character, attribute};
}

void Screen::writeAt(int column, int row, std::uint8_t foreground, std::uint8_t background,
                     std::string_view text) {
  if (!onScreen(column, row)) return;
  std::uint8_t attribute = textAttribute(foreground, background);
  // A start at column 79 of row 25 gives index 1998, which leaves room for two characters.
  const int index = indexOf(column, row);
  // Nothing is written past the last cell.
  const std::size_t room = static_cast<std::size_t>(kColumns * kRows - index);
  const std::size_t count = std::min(text.size(), room);
  for (std::size_t i = 0; i < count; ++i)
    cells_[static_cast<std::size_t>(index) + i] =
        Cell{static_cast<std::uint8_t>(text[i]), attribute};
  changed(ScreenChange::kCells);
}

void Screen::writeCentred(int row, std::uint8_t foreground, std::uint8_t background,
                          std::string_view text) {
  // Ten characters start at column 35; from 80 characters on the column falls below 1 and
  // writeAt() draws nothing.
  writeAt(40 - static_cast<int>(text.size() / 2), row, foreground, background, text);
}

void Screen::clearRectangle(int left, int top, int right, int bottom, std::uint8_t foreground,
                            std::uint8_t background) {
  std::uint8_t attribute = textAttribute(foreground, background);
  for (int row = std::max(top, 1); row <= std::min(bottom, kRows); ++row) {
    for (int column = std::max(left, 1); column <= std::min(right, kColumns); ++column) {
      put(indexOf(column, row), ' ', attribute);
    }
  }
  changed(ScreenChange::kCells);
}

void Screen::box(int left, int top, int right, int bottom, std::uint8_t foreground,
                 std::uint8_t background) {
  std::uint8_t attribute = textAttribute(foreground, background);
  auto line = [&](int column, int row, std::uint8_t character) {
    // put() checks only the index: column 81 of row 1 would pass as 80 and land in the first cell
    // of row 2.
    if (onScreen(column, row)) put(indexOf(column, row), character, attribute);
  };
  for (int column = left + 1; column < right; ++column) {
    line(column, top, kHorizontal);
    line(column, bottom, kHorizontal);
  }
  for (int row = top + 1; row < bottom; ++row) {
    line(left, row, kVertical);
    line(right, row, kVertical);
  }
  line(left, top, kTopLeft);
  line(right, top, kTopRight);
  line(left, bottom, kBottomLeft);
  line(right, bottom, kBottomRight);
  // This call also sends the box's only notification, even when there is no inside to clear, so it
  // has to come after the frame.
  clearRectangle(left + 1, top + 1, right - 1, bottom - 1, 15, 0);
}

void Screen::clearScreen() {
  // The cursor keeps its shape; only its position is reset.
  cells_.fill(Cell{});
  cursorColumn_ = 1;
  cursorRow_ = 1;
  changed(ScreenChange::kCleared);
}

void Screen::setCursor(int column, int row) {
  cursorColumn_ = std::clamp(column, 1, kColumns);
  cursorRow_ = std::clamp(row, 1, kRows);
  changed(ScreenChange::kCursor);
}

void Screen::setCursorShape(CursorShape shape) {
  cursorShape_ = shape;
  changed(ScreenChange::kCursor);
}

const Cell& Screen::cell(int column, int row) const {
  // Static because the function returns a reference, which must outlive the call.
  static const Cell kOutside{};
  if (!onScreen(column, row)) return kOutside;
  return cells_[static_cast<std::size_t>(indexOf(column, row))];
}

std::string Screen::rowText(int row, int first, int last) const {
  std::string text;
  for (int column = first; column <= last; ++column) {
    text.push_back(static_cast<char>(cell(column, row).character));
  }
  return text;
}

}  // namespace voziza
