/*
 * Draws the main screen in two parts: the fixed frame, menu and labels, and the figures, which can
 * be redrawn alone while a pack runs. Both parts walk the same table of totals, so a figure lands
 * right behind its label. drawMainScreen clears the whole screen, so showTotals has to follow it
 * for the figures to be seen.
 */
#include "app/main_screen.h"

#include <charconv>
#include <string>

namespace voziza {
namespace {

// One byte per character, so a string of 78 such bytes fills 78 cells.
constexpr std::uint8_t kRightJoin = 181;   // ╡
constexpr std::uint8_t kLeftJoin = 198;    // ╞
constexpr std::uint8_t kDoubleLine = 205;  // ═
constexpr std::uint8_t kSingleLine = 179;  // │
constexpr std::uint8_t kTopJoin = 209;     // ╤
constexpr std::uint8_t kBottomJoin = 207;  // ╧

struct MenuLine {
  int row;
  const char* key;
  const char* text;
};

constexpr MenuLine kMenu[] = {
    {5, "F1", "Pack the User Base"},     {6, "F2", "Pack a Single File Base"},
    {7, "F3", "Pack all File Bases"},    {8, "F4", "Pack a Single Message Base"},
    {9, "F5", "Pack all Message Bases"}, {10, "F6", "Pack all Bases"},
    {12, "F10", "Exit Program"},
};

constexpr int kTotalsColumn = 45;

struct TotalsLine {
  int row;
  const char* label;
};

// The order must match the numbers array in showTotals, which pairs figure and label by index.
constexpr TotalsLine kTotals[] = {
    {5, "Total Users: "},
    {7, "Total File Bases: "},
    {8, "Current File Base: "},
    {9, "Current File Total: "},
    {11, "Total Message Bases: "},
    {12, "Current Message Base: "},
    {13, "Current Message Total: "},
};

std::string character(std::uint8_t c) {
  return std::string(1, static_cast<char>(c));
}

}  // namespace

void MainScreen::drawMainScreen() {
  const ColourSet& colours = colours_;
  const std::uint8_t background = colours.background;
  // Has to come first, as it wipes everything drawn before.
  screen_.clearRectangle(1, 1, 80, 25, 15, 0);

  screen_.box(1, 2, 80, 25, colours.frame, background);
  // This box straddles the outer frame's top line in row 2; the two joins then replace its sides
  // where the lines meet.
  screen_.box(20, 1, 61, 3, colours.frame, background);
  screen_.writeAt(20, 2, colours.frame, background, character(kRightJoin));
  screen_.writeAt(61, 2, colours.frame, background, character(kLeftJoin));

  // Fills columns 2 to 79; the joins at 1 and 80 tie the line to the frame.
  screen_.writeAt(2, 17, colours.frame, background,
                  std::string(78, static_cast<char>(kDoubleLine)));
  screen_.writeAt(1, 17, colours.frame, background, character(kLeftJoin));
  screen_.writeAt(80, 17, colours.frame, background, character(kRightJoin));

  for (int row = 4; row <= 16; ++row) {
    screen_.writeAt(41, row, colours.frame, background, character(kSingleLine));
  }
  // Drawn after the lines in rows 3 and 17, whose characters at column 41 the joins replace.
  screen_.writeAt(41, 3, colours.frame, background, character(kTopJoin));
  screen_.writeAt(41, 17, colours.frame, background, character(kBottomJoin));

  screen_.writeCentred(25, colours.title, background, " F1-F6 choose a pack   F10 exits ");
  screen_.writeCentred(2, colours.title, background, " Zephrane ver 1.0 File Compressor");

  for (const MenuLine& line : kMenu) {
    screen_.writeAt(5, line.row, colours.label, background, line.key);
    screen_.writeAt(12, line.row, colours.value, background, line.text);
  }
  screen_.writeAt(5, 15, colours.label, background, "Enter Choice: ");
  // The prompt starts at column 5 and is 14 characters long, so the cursor goes to 5 + 14 = 19.
  screen_.setCursor(19, 15);

  for (const TotalsLine& line : kTotals) {
    screen_.writeAt(kTotalsColumn, line.row, colours.label, background, line.label);
  }
}

void MainScreen::showTotals() {
  const Totals& totals = figures();
  const std::int64_t numbers[] = {
      totals.userCount,        totals.fileBaseCount, totals.fileBase,     totals.fileEntryCount,
      totals.messageBaseCount, totals.messageBase,   totals.messageCount,
  };
  // Redrawn for every record a pack handles: no text is built on the heap.
  for (std::size_t i = 0; i < std::size(kTotals); ++i) {
    // The longest 64-bit number takes 20 characters with its sign; two blanks make 22, so 24 bytes
    // are enough. There is no terminator, and the length comes from end.
    char text[24];
    char* end = std::to_chars(text, text + 20, numbers[i]).ptr;
    *end++ = ' ';
    *end++ = ' ';
    // "Total Users: " has 13 characters, so its figure starts at 45 + 13 = 58. The trailing blanks
    // wipe up to two digits left by a longer figure.
    int column = kTotalsColumn + static_cast<int>(std::char_traits<char>::length(kTotals[i].label));
    screen_.writeAt(column, kTotals[i].row, colours_.value, colours_.background,
                    std::string_view(text, static_cast<std::size_t>(end - text)));
  }
}

}  // namespace voziza
