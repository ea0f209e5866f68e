/*
 * Fills the totals figures from the board's counts, with base 1 of each kind at hand.
 */
#include "pack/pack_context.h"

namespace voziza {

Totals startingTotals(const BoardFacts& board) {
  Totals totals;
  totals.userCount = board.userCount;
  totals.fileBaseCount = board.fileBaseCount;
  totals.messageBaseCount = board.messageBaseCount;
  showFirstBases(totals, board.firstBases);
  return totals;
}

// Leaves the user count and both base counts as they are.
void showFirstBases(Totals& totals, FirstBaseCounts counts) {
  totals.fileBase = 1;
  totals.fileEntryCount = counts.fileEntries;
  totals.messageBase = 1;
  totals.messageCount = counts.messages;
}

}  // namespace voziza
