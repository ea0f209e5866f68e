// How a pack stops before it has changed anything: the reports written as
// plain console lines, the key wait of an interactive run, and the end of
// the run with exit code 1.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

#include "pack/pack_context.h"

namespace voziza {

// Not enough free space for the new files: "ERROR: VOZIZA.EXE requires Nk
// free disk" (N = needed div 1024 + 1) and "space to compress <what>!".
// Deletes the journal when this run wrote one (the test before the journal
// has none to delete). Does not return.
[[noreturn]] void stopForDiskSpace(PackContext& context, std::int64_t bytesNeeded,
                                   std::string_view what);

// A data file of the base is missing: "File: <name> does not exist!" and
// the advice to run the repair program. The journal stays at stage 1, so the
// next start refuses to run. Does not return.
[[noreturn]] void stopForMissingFile(PackContext& context, std::string_view fileName);

// A check before change found a file that the pack would fail on half way.
// Writes "ERROR: <problem>; nothing was changed." where the problem names the
// file (and the record) and the reason, as in "ZPFILES.3 is 1050 bytes long,
// too short for its 10 records". Deletes the journal when this run wrote one
// (journalActive is 1), and only then. Nothing has been changed. Does not
// return.
[[noreturn]] void refuseDamagedBase(PackContext& context, std::string_view problem);

// The free space of the file system that holds the data directory, or -1
// when it cannot be measured (which no pack survives).
std::int64_t dataDirectoryFreeSpace(PackContext& context);

}  // namespace voziza
