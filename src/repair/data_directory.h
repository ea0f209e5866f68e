// The board's data directory as the repair program sees it: which names are
// there, as DOS matches them, and what the small files it reads hold. It only
// looks; the changes are the steps of a repair plan (repair_plan.h).
//
// Which names exist comes from one listing of the directory, read once: a
// listing that fails says so (a RuntimeError), where a single look-up that
// fails reads as "no such file", and a repair planned on a backup that only
// seemed absent would delete the other backups.
#pragma once

#include <cstdint>
#include <optional>
#include <set>
#include <string>
#include <vector>

#include "platform/file_system.h"
#include "repair/repair_plan.h"
#include "store/board_files.h"

namespace voziza::repair {

class DataDirectory {
 public:
  // `dosDirectory` ends in "\".
  DataDirectory(FileSystem& files, std::string dosDirectory);

  FileSystem& files() { return files_; }
  const std::string& dosDirectory() const { return directory_; }
  std::string path(const std::string& name) const { return directory_ + name; }

  // Whether an entry of that name (a directory too) is there.
  bool exists(const std::string& name);
  // A file or a directory; kNone when the listing does not hold the name.
  EntryKind kindOf(const std::string& name);
  // The names of the directory upper-cased as DOS sees them, in byte order.
  const std::set<std::string>& names();
  // The directory as its names will be once these steps are done (their
  // renames and deletions), for planning a repair that follows another one
  // before either changes anything. Its files are read as they are now, so
  // it serves a plan that only asks whether the names the steps touch exist.
  DataDirectory afterSteps(const std::vector<RepairStep>& steps);
  // The base numbers of the entries that are files of one base of that kind
  // (parseBoardFileName: INDEX1.REP, INDEX2.REP), ascending.
  std::vector<unsigned> baseNumbersOf(BoardFile file);
  // The same for a pack's backups and work files of one base (INDEXn.REP,
  // ZPFILESN.n), of the bases that a list may name: a pack only touches the
  // bases of its list, so one of another base is no pack's work.
  std::vector<unsigned> listedBaseNumbersOf(BoardFile file);
  // Those of the other bases, by name ("INDEX7.REP" beside a list of 3).
  std::vector<std::string> unlistedWorkFiles();
  // ZPOLD.DAT is the old `list` (ZPMBASE.DAT) of the list pack being
  // repaired. The pack may have been cut off before the new list had its
  // count; the repair leaves the list with the old list's count or fewer, so
  // until then that count tells which bases the list may name.
  void takeOldListAs(std::string list) { oldListOf_ = std::move(list); }

  std::uint64_t sizeOf(const std::string& name);
  // The whole file; for the journal and other small files.
  std::vector<std::uint8_t> contentsOf(const std::string& name);
  // The record count in bytes 0-1 of a list, or nothing when the list is
  // missing or shorter than two bytes.
  std::optional<std::uint16_t> recordCountOf(const std::string& name);

 private:
  // Whether the list that numbers `file`'s bases may name base `number`: its
  // count reaches it, or ZPOLD.DAT's does (the old list of an interrupted
  // list pack may be that list), or the count cannot be read and ZPOLD.DAT
  // is not known to be that list's old version.
  bool mayBeListed(BoardFile file, unsigned number);

  FileSystem& files_;
  std::string directory_;
  std::optional<std::set<std::string>> names_;
  std::optional<std::string> oldListOf_;  // takeOldListAs
};

}  // namespace voziza::repair
