// The repair of the archive's half-written folders of this board: a pack
// that stopped (a crash, a failure, a stop) after it began its folder.
//
// It runs in two parts around the repair of the data directory:
//  - before it, when a folder's last base section (only the last can be
//    unfinished) has its first backup in the folder (the pack was past its
//    point of no return), the backups still in
//    the data directory are moved into the folder too, as the pack would
//    have; so the base repair then finds the pack finished, and deletes no
//    backup that the folder should hold;
//  - after it, each folder is finished or dropped: a base section is kept
//    when the folder holds every file of it whole (the last one only when
//    its first backup has left the data directory); a folder of which a
//    base section is stranded (archive_folders.h) is left as it is, and the
//    repair says why; a list section is kept
//    when the list is no longer the one kept (the pack, or the repair of the
//    list, got it done), with the new list as written; every other section
//    is dropped with its files. A folder that keeps a section gets its whole
//    manifest and loses the marker; one that keeps none is deleted. So is a
//    folder that a pack stopped making before the first lines of its marker
//    were on the disk (it holds nothing, and names no board).
#pragma once

#include <optional>
#include <string>
#include <vector>

#include "pack/archive/archive_folders.h"
#include "pack/archive/archive_settings.h"
#include "platform/console.h"
#include "platform/file_system.h"

namespace voziza::repair {

class ArchiveRepair {
 public:
  // Nothing to do without an archive.
  ArchiveRepair(FileSystem& files, std::optional<ArchiveSettings> archive,
                std::string dataDirectory);

  // Whether any half-written folder of this board is there.
  bool any() const { return !folders_.empty() || !empty_.empty(); }
  // The first part; returns whether it changed anything. A dry run writes
  // what it would do.
  bool carryForward(Console& console, bool dryRun);
  // The second part.
  void finish(Console& console, bool dryRun);

 private:
  bool reachedKeeping(const ArchiveSection& section) const;
  bool holdsWhole(const ArchiveFolder& folder, const ArchiveSection& section) const;
  std::optional<ArchiveSection> keptAfterRepair(const ArchiveFolder& folder,
                                                const ArchiveSection& section, bool last) const;
  void finishFolder(const ArchiveFolder& folder, Console& console, bool dryRun);

  FileSystem& files_;
  std::string dataDirectory_;
  ArchiveSettings archive_;
  std::vector<ArchiveFolder> folders_;
  std::vector<ArchiveFolder> empty_;  // folders a pack stopped making, of any board
};

}  // namespace voziza::repair
