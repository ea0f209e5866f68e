// What a packer works with: the seams of the run, the board's facts, the
// run's state that a stop or a fatal error is reported from, and the totals
// panel of the main screen, which the packs' observers redraw as their
// counts change (the panel itself is drawn by the program frame above).
#pragma once

#include <cstdint>

#include "pack/settings.h"
#include "platform/platform.h"

namespace voziza {

// What the run's packs have left unfinished on disk, and whether anybody
// waits at the keyboard: what the report of a stop or of a fatal error
// depends on.
struct RunState {
  bool batchMode = false;      // a command-line run: nothing waits for a key
  bool journalActive = false;  // the repair journal marks unfinished work
  // A list pack has made its list ZPOLD.DAT and not yet deleted it: the
  // repair program finishes or undoes it, as it does for a journal.
  bool oldListKept = false;
};

// The seven figures of the totals panel.
struct Totals {
  std::uint16_t userCount = 0;
  std::uint16_t fileBaseCount = 0;
  std::uint16_t fileBase = 1;  // the file base at hand; 0 = all
  std::int32_t fileEntryCount = 0;
  std::uint16_t messageBaseCount = 0;
  std::uint16_t messageBase = 1;  // the message base at hand; 0 = all
  std::int32_t messageCount = 0;
};

// The figures as start-up found them: its counts, with base 1 of each kind.
Totals startingTotals(const BoardFacts& board);
// File base 1 and message base 1 at hand, with these counts.
void showFirstBases(Totals& totals, FirstBaseCounts counts);

class TotalsPanel {
 public:
  virtual ~TotalsPanel() = default;
  // The figures the panel shows. The program frame sets them between packs;
  // a pack's observer keeps them as the pack goes, and redraws them where
  // the board does.
  Totals& figures() { return figures_; }
  const Totals& figures() const { return figures_; }
  // Writes the seven figures in the totals panel.
  virtual void showTotals() = 0;

 private:
  Totals figures_;
};

class PackArchive;

struct PackContext {
  Platform& platform;
  const BoardFacts& board;
  RunState& run;
  TotalsPanel& totals;
  // The archive folder of the pack that runs now, when VOZIZA_ARCHIVE names
  // an archive (frame/archived_pack.h); null while none is.
  PackArchive* archive = nullptr;

  FileSystem& files() { return platform.files; }
  Screen& screen() { return platform.screen; }
  Console& console() { return platform.console; }
};

}  // namespace voziza
