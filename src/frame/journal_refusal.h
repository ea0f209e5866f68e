// The refusal of every run while a pack is unfinished.
#pragma once

#include "pack/settings.h"
#include "platform/platform.h"

namespace voziza {

// While VUROZURI.DAT, MAILUNDO.DAT or PACKUNDO.DAT (a directory of that name too) exists
// in the data directory, writes the refusal and ends the run with exit code
// 1: a refusal is never a success, so that a cron job notices that nothing
// was packed. The menu is refused so too.
void refuseWhileJournalExists(Platform& platform, const BoardFacts& board);

}  // namespace voziza
