/*
 * Draws the main screen into an in-memory Screen and compares it with the expected result cell by
 * cell. drawMainScreen lays down the frame, the labels and the key list. showTotals then writes
 * the numbers held in figures(), so a test fills the figures before that call. Two helpers turn
 * the finished screen into rows of text, picture for the characters and colours for the
 * attributes, so that a failed comparison can be read as a drawing. The second test skips the
 * helpers and reads back only the cells of one number after drawing it twice.
 */
#include "app/main_screen.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/cp437.h"

namespace voziza {
namespace {

// The colour set of these tests: every role its own colour.
constexpr ColourSet kColours{1, 2, 3, 4, 5, 0};

// Encodes one code point in one, two or three bytes. There is no four-byte form, so a value above
// U+FFFF would come out wrong; the characters of code page 437 all lie below that. The double line
// U+2550, for example, takes the last branch and becomes E2 95 90.
std::string utf8(char32_t c) {
  std::string out;
  if (c < 0x80) {
    out += static_cast<char>(c);
  } else if (c < 0x800) {
    out += static_cast<char>(0xC0 | (c >> 6));
    out += static_cast<char>(0x80 | (c & 0x3F));
  } else {
    out += static_cast<char>(0xE0 | (c >> 12));
    out += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
    out += static_cast<char>(0x80 | (c & 0x3F));
  }
  return out;
}

// The screen's characters, a row per line, as a terminal shows them.
std::vector<std::string> picture(const Screen& screen) {
  // Columns and rows count from 1 on this screen, so both loops include their upper bound. A row
  // string holds 80 characters but more bytes, since each line character takes three.
  std::vector<std::string> rows;
  for (int row = 1; row <= Screen::kRows; ++row) {
    std::string text;
    for (int column = 1; column <= Screen::kColumns; ++column)
      text += utf8(cp437ToUnicode(screen.cell(column, row).character));
    rows.push_back(text);
  }
  return rows;
}

// The screen's colours, a letter per cell: f frame, t title, l label,
// v value, . a blank in 15 on 0 as a cleared cell is; ? anything else.
constexpr std::string_view kRoles = "?ftl?v?????????.";
std::vector<std::string> colours(const Screen& screen) {
  std::vector<std::string> rows;
  for (int row = 1; row <= Screen::kRows; ++row) {
    std::string text;
    for (int column = 1; column <= Screen::kColumns; ++column) {
      std::uint8_t attribute = screen.cell(column, row).attribute;
      // The attribute itself is the index into kRoles: 1 gives f, 5 gives v, 15 gives the dot. The
      // size check keeps an attribute of 16 or more, such as one with a background colour, from
      // reading past the end; it shows as ? and fails the comparison.
      text += attribute < kRoles.size() ? kRoles[attribute] : '?';
    }
    rows.push_back(text);
  }
  return rows;
}

TEST(MainScreenTest, EveryLineJunctionLabelAndNumberStandsAtItsPlaceInItsColour) {
  Screen screen;
  // 2000 is 80 columns by 25 rows, so a cell that drawing fails to clear keeps its x and shows up
  // in the picture.
  screen.writeAt(1, 1, 4, 1, std::string(2000, 'x'));  // what was there before
  BoardFacts board;
  board.colours = kColours;
  MainScreen mainScreen(screen, board);
  // 100000 and 70000 are larger than 65535, so a total cut to 16 bits would show as a different
  // number.
  mainScreen.figures() = Totals{1234, 3, 0, 100000, 12, 7, 70000};
  mainScreen.drawMainScreen();
  // The prompt's label fills columns 5 to 18 of row 15, its closing blank included, and the cursor
  // waits in the next column. This is checked before the totals are written, so it pins only where
  // drawMainScreen leaves it.
  EXPECT_EQ(screen.cursorColumn(), 19);
  EXPECT_EQ(screen.cursorRow(), 15);
  mainScreen.showTotals();

  const std::vector<std::string> expectedPicture = {
      "                   ╒════════════════════════════════════════╕                   ",
      "╒══════════════════╡    Zephrane ver 1.0 File Compressor    ╞══════════════════╕",
      "│                  ╘════════════════════╤═══════════════════╛                  │",
      "│                                       │                                      │",
      "│   F1     Pack the User Base           │   Total Users: 1234                  │",
      "│   F2     Pack a Single File Base      │                                      │",
      "│   F3     Pack all File Bases          │   Total File Bases: 3                │",
      "│   F4     Pack a Single Message Base   │   Current File Base: 0               │",
      "│   F5     Pack all Message Bases       │   Current File Total: 100000         │",
      "│   F6     Pack all Bases               │                                      │",
      "│                                       │   Total Message Bases: 12            │",
      "│   F10    Exit Program                 │   Current Message Base: 7            │",
      "│                                       │   Current Message Total: 70000       │",
      "│                                       │                                      │",
      "│   Enter Choice:                       │                                      │",
      "│                                       │                                      │",
      "╞═══════════════════════════════════════╧══════════════════════════════════════╡",
      "│                                                                              │",
      "│                                                                              │",
      "│                                                                              │",
      "│                                                                              │",
      "│                                                                              │",
      "│                                                                              │",
      "│                                                                              │",
      "╘══════════════════════ F1-F6 choose a pack   F10 exits ═══════════════════════╛",
  };
  // Shows what the picture cannot: which blanks were written in a role's colour. The run for 1234
  // is six v long, four digits and the two blanks behind them, and the title's run starts one
  // blank before its text.
  const std::vector<std::string> expectedColours = {
      "...................ffffffffffffffffffffffffffffffffffffffffff...................",
      "ffffffffffffffffffff...ttttttttttttttttttttttttttttttttt....ffffffffffffffffffff",
      "f..................ffffffffffffffffffffffffffffffffffffffffff..................f",
      "f.......................................f......................................f",
      "f...ll.....vvvvvvvvvvvvvvvvvv...........f...lllllllllllllvvvvvv................f",
      "f...ll.....vvvvvvvvvvvvvvvvvvvvvvv......f......................................f",
      "f...ll.....vvvvvvvvvvvvvvvvvvv..........f...llllllllllllllllllvvv..............f",
      "f...ll.....vvvvvvvvvvvvvvvvvvvvvvvvvv...f...lllllllllllllllllllvvv.............f",
      "f...ll.....vvvvvvvvvvvvvvvvvvvvvv.......f...llllllllllllllllllllvvvvvvvv.......f",
      "f...ll.....vvvvvvvvvvvvvv...............f......................................f",
      "f.......................................f...lllllllllllllllllllllvvvv..........f",
      "f...lll....vvvvvvvvvvvv.................f...llllllllllllllllllllllvvv..........f",
      "f.......................................f...lllllllllllllllllllllllvvvvvvv.....f",
      "f.......................................f......................................f",
      "f...llllllllllllll......................f......................................f",
      "f.......................................f......................................f",
      "ffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffff",
      "f..............................................................................f",
      "f..............................................................................f",
      "f..............................................................................f",
      "f..............................................................................f",
      "f..............................................................................f",
      "f..............................................................................f",
      "f..............................................................................f",
      "ffffffffffffffffffffffftttttttttttttttttttttttttttttttttffffffffffffffffffffffff",
  };
  EXPECT_EQ(picture(screen), expectedPicture);
  EXPECT_EQ(colours(screen), expectedColours);
}

TEST(MainScreenTest, TwoBlanksBehindEachNumberWipeOutUpToTwoOldDigits) {
  const struct {
    std::uint16_t before;
    std::uint16_t after;
    const char* cells;  // columns 58 to 64 of row 5
  } cases[] = {
      {100, 99, "99     "},
      {100, 5, "5      "},
      {10000, 9, "9  00  "},  // three digits fewer: two old ones stay
  };
  for (const auto& c : cases) {
    Screen screen;
    BoardFacts board;
    board.colours = kColours;
    MainScreen mainScreen(screen, board);
    mainScreen.drawMainScreen();
    mainScreen.figures().userCount = c.before;
    mainScreen.showTotals();
    mainScreen.figures().userCount = c.after;
    // Draws over the first number without redrawing the screen, so old digits vanish only where
    // new cells cover them. With 10000 in columns 58 to 62, the 9 and its two blanks cover 58 to
    // 60, and the zeros in 61 and 62 remain.
    mainScreen.showTotals();
    EXPECT_EQ(screen.rowText(5, 58, 64), c.cells) << c.before << " to " << c.after;
  }
}

}  // namespace
}  // namespace voziza
