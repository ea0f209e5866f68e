// The undo of a pack from its archive folder: every file the pack kept goes
// back under its board name, every base file it renumbered gets its old
// number again, so that the data directory is byte for byte what it was
// before the pack.
//
// It is planned and checked before anything changes: every file the pack
// wrote or renamed must still be as the manifest says (else the board has
// written since, and the undo would lose that), every file in the folder must
// be whole, and no file may stand where an erased base file comes back.
// Then it is journalled in PACKUNDO.DAT (store/pack_undo_file.h) and carried
// out in an order that a later run can take up where a crash left it: the
// renames back first, from the pack's last rename to its first, each noted
// in the work file once done; then the kept files copied back (the folder
// keeps them until the end, so a copy cut short is made again); then the
// data directory flushed, the folder marked undone, the work file deleted.
#pragma once

#include <cstddef>
#include <string>
#include <vector>

#include "pack/archive/archive_folders.h"
#include "platform/console.h"
#include "platform/file_system.h"

namespace voziza::repair {

struct UndoPlan {
  ArchiveFolder folder;
  std::vector<RenumberedFile> renamesBack;  // from the pack's last rename to its first
  std::vector<KeptFile> restores;           // copied from the folder to the data directory
  std::vector<std::string> removals;        // files the pack wrote where none was before

  // The steps as lines of the report.
  std::vector<std::string> stepLines() const;
};

// Checks the folder against the data directory (`dataDirectory` ends in
// "\") and plans the undo; a Refusal names the first file that stops it.
UndoPlan planUndo(FileSystem& files, const std::string& dataDirectory, ArchiveFolder folder);

// The same plan without the checks, for taking up an undo that has begun.
UndoPlan planUndoInProgress(ArchiveFolder folder);

// Carries the plan out (writing the work file first unless `renamesDone`
// says that it is there) and writes each step as a report line.
void carryOutUndo(FileSystem& files, const std::string& dataDirectory, const UndoPlan& plan,
                  bool resumed, std::size_t renamesDone, Console& console);

}  // namespace voziza::repair
