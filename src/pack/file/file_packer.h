// The file base packer (command F, menu F2, F3 and F6): drops deleted
// entries and, on request, entries whose file is gone, and sorts the rest by
// name or date in either direction. Each base is planned
// (file_base_plan.h), then packed as its plan says (file_base_execution.h).
#pragma once

#include "pack/file/file_pack_options.h"
#include "pack/file/file_pack_progress.h"
#include "pack/pack_context.h"

namespace voziza {

// The options as the command line or the menu's dialog left them in the
// settings: sortByDate 1 sorts by date, sortDirection 2 in reverse,
// killMissingFiles 1 drops the entries whose file is gone.
FilePackOptions filePackOptionsOf(const Settings& settings);

// Packs base selectedFileBase, or every base of fileBaseCount when it is 0,
// one after the other, on the main screen's panels. The run's checks come
// first (file_base_checks.h); a stop ends the run through stopPack.
void packFileBases(PackContext& context);
// The same, telling `progress` where it is.
void packFileBases(PackContext& context, FilePackProgress& progress);

}  // namespace voziza
