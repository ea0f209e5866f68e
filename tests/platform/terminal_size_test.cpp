// What a terminal too small for the screen shows instead.
#include "platform/terminal_size.h"

#include <gtest/gtest.h>

namespace voziza {
namespace {

TEST(TerminalSizeTest, OnlyATerminalOfAtLeast80By25HoldsTheScreen) {
  // One column or one row too few is enough for a no, however large the other side is.
  const std::tuple<int, int, bool> cases[] = {
      {80, 25, true}, {200, 60, true}, {79, 25, false}, {80, 24, false}, {0, 0, false}};
  for (const auto& [width, height, holds] : cases) {
    EXPECT_EQ(holdsTheScreen(width, height), holds) << width << " x " << height;
  }
}

TEST(TerminalSizeTest, TheLineSaysBothSizesAndIsBrokenAtBlanksToTheWidth) {
  using Lines = std::vector<std::string>;
  // A line may fill the width exactly: at 60 the first one ends with "this" on its last column. At
  // 8 the 11 characters of "characters;" are cut into "characte" and "rs;", and "this" still fits
  // behind the rest. A width of 0 leaves the sentence whole.
  const std::tuple<int, int, Lines> cases[] = {
      {80, 24, {"voziza needs a terminal of at least 80 x 25 characters; this one has 80 x 24."}},
      {60,
       20,
       {"voziza needs a terminal of at least 80 x 25 characters; this", "one has 60 x 20."}},
      {20,
       5,
       {"voziza needs a", "terminal of at least", "80 x 25 characters;", "this one has 20 x 5."}},
      // A word wider than the terminal is cut.
      {8,
       3,
       {"voziza", "needs a", "terminal", "of at", "least 80", "x 25", "characte", "rs; this",
        "one has", "8 x 3."}},
      {0, 0, {"voziza needs a terminal of at least 80 x 25 characters; this one has 0 x 0."}},
  };
  for (const auto& [width, height, lines] : cases) {
    EXPECT_EQ(tooSmallLines("voziza", width, height), lines) << width << " x " << height;
  }
}

}  // namespace
}  // namespace voziza
