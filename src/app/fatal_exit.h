// The repair journal check at start and the fatal-exit report.
#pragma once

#include "pack/settings.h"
#include "platform/platform.h"
#include "platform/termination.h"

namespace voziza {

// While VUROZURI.DAT or MAILUNDO.DAT (a directory of that name too) exists
// in the data directory, writes the refusal and ends the run with exit code
// 1: a refusal is never a success, so that a cron job notices that nothing
// was packed. The menu is refused so too.
void refuseWhileJournalExists(Platform& platform, const Settings& settings);

// Reports a fatal error: clears the screen, writes "Runtime error N at
// address XXXX:XXXX", the repair advice while journalActive is 1 or a list
// pack's ZPOLD.DAT is there (oldListKept), and in an interactive run waits
// for a key. The detail goes to standard error.
void reportFatalError(Platform& platform, const Settings& settings, const RuntimeError& error);

}  // namespace voziza
