// The repair of an interrupted user, message or file base pack, from its
// journal and the files on disk.
//
// Each of the three packers renames the base's files to backup names, writes
// new files under the base's own names, flushes them and the data directory,
// and only then deletes its backups, the first backup first. So while the
// first backup (USER.REP, HEADER.REP, FILES.REP) exists, going back is always
// possible and always safe: the backups hold every original byte, and
// whatever carries a base file's name beside its backup is a new file. Once
// it is gone every new file was complete and on disk, and the pack is
// finished by deleting the backups that are left. Either way the journal is
// deleted last.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "repair/data_directory.h"
#include "repair/repair_plan.h"
#include "store/journal_file.h"

namespace voziza::repair {

// The pack that a journal marks, as far as it can tell.
struct InterruptedPack {
  JournalKind kind;
  std::optional<std::uint16_t> base;  // from the journal, or found on disk
  std::optional<std::uint8_t> stage;  // nothing when the journal is unreadable

  // Whether the pack may have begun its new files: only at stage 2. At
  // stage 1, and while the stage-2 journal was being written, a file under a
  // base file's name beside its backup cannot be the pack's.
  bool mayHaveNewFiles() const { return stage == 2; }
};

// The backups and work files of that kind of pack that are in the directory
// (of a base that a list may name: DataDirectory::listedBaseNumbersOf).
std::vector<std::string> workFilesOf(DataDirectory& directory, JournalKind kind);

// The plan for a journal that is there and could be read: readable, short
// (being written anew when the pack stopped) or foreign. Throws Refusal when
// the files fit no state the pack can leave.
RepairPlan planBasePackRepair(DataDirectory& directory, const JournalReading& journal);

// The plans of each pack, called by planBasePackRepair with what it found.
void planUserPackRepair(DataDirectory& directory, const InterruptedPack& pack, RepairPlan& plan);
void planMessagePackRepair(DataDirectory& directory, const InterruptedPack& pack, RepairPlan& plan);
void planFilePackRepair(DataDirectory& directory, const InterruptedPack& pack, RepairPlan& plan);

// Shared steps and checks of the three plans.

// Gives a backup its base file's name back, deleting the new file that may
// stand under that name (only when the pack may have begun new files; else
// a file there refuses the repair, since it may be the original).
void giveBack(DataDirectory& directory, const InterruptedPack& pack, const std::string& backup,
              const std::string& original, RepairPlan& plan);
// Refuses unless the file is there: `why` says what depends on it.
void requireFile(DataDirectory& directory, const std::string& name, const std::string& why);
// Adds a finding for each of these base files that does not exist: the pack
// stopped before its first rename because of it.
void noteMissingFiles(DataDirectory& directory, const std::vector<std::string>& names,
                      RepairPlan& plan);
// "A, B and C", or "none".
std::string listed(const std::vector<std::string>& names);

}  // namespace voziza::repair
