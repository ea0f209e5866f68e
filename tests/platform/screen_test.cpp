/*
 * Checks how text, boxes and cleared areas land in the cells of a fresh Screen. Columns and rows
 * count from 1, up to 80 and 25, and a rectangle includes both corners it is given by. An
 * attribute is the foreground plus 16 times the background, so 14 on 1 is 0x1E.
 */
#include "platform/screen.h"

#include <gtest/gtest.h>

namespace voziza {
namespace {

TEST(ScreenTest, WritesInColoursAndRunsOnToTheNextRow) {
  Screen screen;
  screen.writeAt(78, 3, 14, 1, "ABCD");
  EXPECT_EQ(screen.rowText(3, 78, 80), "ABC");
  EXPECT_EQ(screen.cell(1, 4).character, 'D');
  EXPECT_EQ(screen.cell(78, 3).attribute, 0x1E);
  // Nothing is written past the last cell.
  screen.writeAt(80, 25, 7, 0, "XY");
  EXPECT_EQ(screen.cell(80, 25).character, 'X');
}

TEST(ScreenTest, CentresAtFortyMinusHalfTheLength) {
  Screen screen;
  // Half of 33 characters is 16, so the text starts at 40 - 16 = 24, with its leading blank
  // counted.
  screen.writeCentred(2, 7, 0, " Zephrane ver 1.0 File Compressor");
  EXPECT_EQ(screen.cell(24, 2).character, ' ');
  EXPECT_EQ(screen.cell(25, 2).character, 'Z');
  screen.writeCentred(5, 7, 0, "AB");
  EXPECT_EQ(screen.cell(39, 5).character, 'A');
}

TEST(ScreenTest, BoxStyleFourClearsItsInsideInWhiteOnBlack) {
  Screen screen;
  screen.writeAt(3, 3, 4, 0, "X");
  screen.box(2, 2, 5, 4, 9, 0);
  EXPECT_EQ(screen.cell(2, 2).character, 213);
  EXPECT_EQ(screen.cell(5, 2).character, 184);
  EXPECT_EQ(screen.cell(2, 4).character, 212);
  EXPECT_EQ(screen.cell(5, 4).character, 190);
  EXPECT_EQ(screen.cell(3, 2).character, 205);
  EXPECT_EQ(screen.cell(2, 3).character, 179);
  EXPECT_EQ(screen.cell(2, 3).attribute, 9);
  // The X written before is gone, and the inside does not take the frame's 9.
  EXPECT_EQ(screen.cell(3, 3), (Cell{' ', 15}));
}

TEST(ScreenTest, ClearRectangleBlanksInTheGivenColours) {
  Screen screen;
  screen.writeAt(1, 1, 7, 0, "HELLO");
  screen.clearRectangle(2, 1, 3, 1, 15, 0);
  EXPECT_EQ(screen.rowText(1, 1, 5), "H  LO");
  EXPECT_EQ(screen.cell(2, 1).attribute, 15);
}

}  // namespace
}  // namespace voziza
