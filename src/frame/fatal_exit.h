// The fatal-exit report: how a run that a failed file operation ends says so.
#pragma once

#include <string>
#include <vector>

#include "pack/pack_context.h"
#include "platform/platform.h"
#include "platform/termination.h"

namespace voziza {

// The console lines of the report of a fatal error, in the order
// reportFatalError writes them ("" an empty line), before its last line end:
// "Runtime error N at address XXXX:XXXX", the repair advice while
// journalActive or a list pack's ZPOLD.DAT is there (oldListKept), and in an
// interactive run (not batchMode) the prompt of the key wait.
std::vector<std::string> fatalErrorLines(const RunState& run, const RuntimeError& error);

// Reports a fatal error: clears the screen, writes "Runtime error N at
// address XXXX:XXXX", the repair advice while journalActive or a list
// pack's ZPOLD.DAT is there (oldListKept), and in an interactive run waits
// for a key. The detail goes to standard error.
void reportFatalError(Platform& platform, const RunState& run, const RuntimeError& error);

}  // namespace voziza
