// The repair of an interrupted file base pack of base n. The pack writes its
// stage-2 journal before it renames ZPFILES.n to FILES.REP, writes
// ZPFILESN.n, renames it to ZPFILES.n, flushes, and deletes FILES.REP.
#include <string>
#include <vector>

#include "platform/kit_text.h"
#include "repair/base_pack_repair.h"
#include "store/board_files.h"

namespace voziza::repair {
namespace {

// ZPFILESN.m of another base than the journal's is no work file of this pack.
void refuseOtherNewFiles(DataDirectory& directory, unsigned base) {
  for (unsigned other : directory.listedBaseNumbersOf(BoardFile::kNewFileEntries)) {
    if (other != base) {
      throw Refusal{newFileEntriesName(other) + " is there, but the journal marks base " +
                    numberText(base)};
    }
  }
}

}  // namespace

void planFilePackRepair(DataDirectory& directory, const InterruptedPack& pack, RepairPlan& plan) {
  // The journal names the base whenever FILES.REP can exist: it is written
  // anew only before the rename.
  if (!pack.base) {
    throw Refusal{std::string(kJournalName) + " names no base, but " +
                  listed(workFilesOf(directory, JournalKind::kFileBase)) +
                  " can only be there once the journal was written whole"};
  }
  const unsigned base = *pack.base;
  const std::string entries = fileEntriesName(base);
  const std::string fresh = newFileEntriesName(base);
  const std::string what = "File base " + numberText(base);
  refuseOtherNewFiles(directory, base);

  if (directory.exists(kFileEntriesBackupName)) {
    if (pack.stage != 2) {
      throw Refusal{std::string(kFileEntriesBackupName) +
                    " is there, but the journal is at stage 1, before the file base was renamed"};
    }
    plan.way = std::string(kFileEntriesBackupName) +
               " is there, so the new file may not be complete: going back to the original "
               "file from the backup.";
    if (directory.exists(fresh)) plan.remove(fresh);
    giveBack(directory, pack, kFileEntriesBackupName, entries, plan);
    plan.flushDirectory();
    plan.outcome = what + " is as it was before the pack.";
    return;
  }
  if (directory.exists(fresh)) {
    throw Refusal{fresh + " is there without " + kFileEntriesBackupName +
                  ", which no file base pack leaves"};
  }
  if (pack.stage == 1) {
    noteMissingFiles(directory, {entries}, plan);
    plan.way = "The pack had not renamed any file yet.";
    plan.outcome = "The board's files are as they were; the journal is deleted.";
    return;
  }
  requireFile(directory, entries,
              "the journal is at stage 2 and " + std::string(kFileEntriesBackupName) +
                  " is not there, so the file base carries its own name");
  plan.way = "No backup is left: the file base carries its own name.";
  plan.outcome = what + " is complete; only its journal was left.";
}

}  // namespace voziza::repair
