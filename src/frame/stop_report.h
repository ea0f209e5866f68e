// What a pack's stop (pack/stop.h) looks like: the one place that turns a
// stop into its console lines, the key wait of an interactive run, the
// journal it keeps or deletes and the exit code 1.
#pragma once

#include <functional>
#include <string>
#include <vector>

#include "pack/pack_context.h"
#include "pack/stop.h"

namespace voziza {

// The exit code of a run that a pack's stop ends.
inline constexpr int kStopExitCode = 1;

// The console lines of the stop's report, in the order reportStop writes
// them ("" an empty line), before its last line end; unless batchMode is 1
// the last is the prompt of the key wait. The one text of each stop, for the
// run and for a program that tells what the run would write.
std::vector<std::string> stopLines(const Stop& stop, const Settings& settings);

// Reports the stop and ends the run with kStopExitCode (ExitProgram). The
// screen is cleared and these console lines written:
//  - not enough space: the normal cursor shown; "", "ERROR: VOZIZA.EXE
//    requires Nk free disk" (N = the bytes needed div 1024 + 1) and "space
//    to compress <what>!";
//  - a missing file: "File: <name> does not exist!", "" and "Please run
//    VUROZURI.EXE to recreate the file!";
//  - a refusal or a base that does not exist: the normal cursor shown; ""
//    and "ERROR: <problem>; nothing was changed." ("there is no message base
//    n", or "file base").
// Unless batchMode is 1, "" and "Press any key to continue..." follow and a
// key is waited for, with the normal cursor behind that text after a missing
// file and on the next line after the others. Then a line end. The journal
// goes with every stop but the missing file's, and only when this run wrote
// it (journalActive is 1): a read-only look at a board that holds the
// journal of an earlier run leaves it where it is.
[[noreturn]] void reportStop(PackContext& context, const Stop& stop);

// Runs `pack`, and reports its stop when it stops (reportStop).
void reportingStops(PackContext& context, const std::function<void()>& pack);

}  // namespace voziza
