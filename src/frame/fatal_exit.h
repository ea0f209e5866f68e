// The fatal-exit report: how a run that a failed file operation ends says so.
#pragma once

#include <string>
#include <vector>

#include "pack/settings.h"
#include "platform/platform.h"
#include "platform/termination.h"

namespace voziza {

// The console lines of the report of a fatal error, in the order
// reportFatalError writes them ("" an empty line), before its last line end:
// "Runtime error N at address XXXX:XXXX", the repair advice while
// journalActive is 1 or a list pack's ZPOLD.DAT is there (oldListKept), and
// in an interactive run (batchMode 0) the prompt of the key wait.
std::vector<std::string> fatalErrorLines(const Settings& settings, const RuntimeError& error);

// Reports a fatal error: clears the screen, writes "Runtime error N at
// address XXXX:XXXX", the repair advice while journalActive is 1 or a list
// pack's ZPOLD.DAT is there (oldListKept), and in an interactive run waits
// for a key. The detail goes to standard error.
void reportFatalError(Platform& platform, const Settings& settings, const RuntimeError& error);

}  // namespace voziza
