// A pack run with the archive: when VOZIZA_ARCHIVE names one, the pack gets
// a folder of its own for what it replaces (pack/archive/pack_archive.h),
// finished once the pack has ended well. Without it the pack runs as it is.
#pragma once

#include <functional>
#include <string>
#include <vector>

#include "frame/command_line.h"
#include "pack/pack_context.h"

namespace voziza {

// Whether the command keeps what it replaces in the archive: the packs
// U, M, F, B, D, K and L (H, A and X change the mail indexes in place).
bool keepsArchive(Command command);

// Runs `pack`, the command, with the run's archive folder in
// context.archive. `commandLine` goes into the manifest. A pack that ends by
// an exception leaves its folder half-written, for the repair program.
void runArchived(PackContext& context, Command command, const std::vector<std::string>& commandLine,
                 const std::function<void()>& pack);

// The command line that does what a pack of the menu does with the
// settings' options on `base` (0 = all bases): "M K D:30 B:2".
std::vector<std::string> menuCommandLine(Command command, const Settings& settings, unsigned base);

// Ends the run with exit code 64 (and one line naming the variable and its
// value) when VOZIZA_ARCHIVE or VOZIZA_ARCHIVE_KEEP is set wrong, before any
// file is opened.
void refuseUnusableArchive(Platform& platform);

}  // namespace voziza
