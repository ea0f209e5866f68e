// vurozuri's commands on the archive: --list-archive and --undo. Both run on
// the located board, under its lock (shared for the list and a dry run).
#pragma once

#include <string>

#include "pack/archive/archive_settings.h"
#include "platform/console.h"
#include "platform/file_system.h"
#include "repair/repair_options.h"

namespace voziza::repair {

// Writes the board's folders, oldest first, with their state, command
// lines and sizes, and what they take in all. Returns the exit code.
int listArchive(FileSystem& files, const ArchiveSettings& archive, const std::string& dataDirectory,
                Console& console);

// Undoes the pack of the folder that the options name (or the board's
// newest one not yet undone). Refuses, changing nothing, while the data
// directory has unfinished work of a pack or repair, when the folder is not
// the board's, is half-written, damaged or undone, or when a file has
// changed since the pack (the Refusal names it). Returns the exit code.
int undoPack(FileSystem& files, const ArchiveSettings& archive, const std::string& dataDirectory,
             const RepairOptions& options, Console& console);

}  // namespace voziza::repair
