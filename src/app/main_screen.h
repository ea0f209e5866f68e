// The main screen: the title box, the menu on the left, the totals panel on
// the right and the progress area below, in the colours of the colour set.
#pragma once

#include "pack/pack_context.h"

namespace voziza {

class MainScreen final : public TotalsPanel {
 public:
  MainScreen(Screen& screen, const Settings& settings) : screen_(screen), settings_(settings) {}

  // Draws everything but the numbers of the totals panel and leaves the
  // cursor behind "Enter Choice: " (column 19, row 15).
  void drawMainScreen();
  // The seven numbers of the totals panel, each followed by two blanks.
  void showTotals() override;

 private:
  Screen& screen_;
  const Settings& settings_;
};

}  // namespace voziza
