// What a packer works with: the seams of the run, the settings record, and
// the totals panel of the main screen, which the packers redraw as their
// counts change (the panel itself is drawn by the program frame above).
#pragma once

#include "pack/settings.h"
#include "platform/platform.h"

namespace voziza {

class TotalsPanel {
 public:
  virtual ~TotalsPanel() = default;
  // Writes the seven numbers of the totals panel from the settings record.
  virtual void showTotals() = 0;
};

class PackArchive;

struct PackContext {
  Platform& platform;
  Settings& settings;
  TotalsPanel& totals;
  // The archive folder of the pack that runs now, when VOZIZA_ARCHIVE names
  // an archive (frame/archived_pack.h); null while none is.
  PackArchive* archive = nullptr;

  FileSystem& files() { return platform.files; }
  Screen& screen() { return platform.screen; }
  Console& console() { return platform.console; }
};

}  // namespace voziza
