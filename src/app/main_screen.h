// The main screen: the title box, the menu on the left, the totals panel on
// the right and the progress area below, in the colours of the board's
// colour set.
#pragma once

#include "pack/pack_context.h"

namespace voziza {

class MainScreen final : public TotalsPanel {
 public:
  MainScreen(Screen& screen, const BoardFacts& board) : screen_(screen), colours_(board.colours) {}

  // Draws everything but the numbers of the totals panel and leaves the
  // cursor behind "Enter Choice: " (column 19, row 15).
  void drawMainScreen();
  // The seven figures of the totals panel, each followed by two blanks.
  void showTotals() override;

 private:
  Screen& screen_;
  const ColourSet& colours_;
};

}  // namespace voziza
