// The repair of an interrupted user base pack. The pack renames ZPUSER.DAT
// to USER.REP first, then ZPINDEX.n to INDEXn.REP for n = 1, 2, ...; after
// its new files it deletes USER.REP first, then the INDEXn.REP.
#include <vector>

#include "platform/kit_text.h"
#include "repair/base_pack_repair.h"
#include "store/board_files.h"

namespace voziza::repair {
namespace {

// The pack renames the mail indexes from base 1 up and the repair gives
// them back from the highest down, so the backups left are always those of
// bases 1 to k.
void requireFirstBases(const std::vector<unsigned>& bases) {
  for (std::size_t i = 0; i < bases.size(); ++i) {
    if (bases[i] != i + 1) {
      throw Refusal{mailIndexBackupName(bases[i]) + " is there without " +
                    mailIndexBackupName(static_cast<unsigned>(i + 1)) +
                    ", and a user base pack renames the mail indexes from base 1 up"};
    }
  }
}

void goBack(DataDirectory& directory, const InterruptedPack& pack,
            const std::vector<unsigned>& bases, RepairPlan& plan) {
  requireFirstBases(bases);
  plan.way = std::string(kUserBackupName) +
             " is there, so the new files may not all be complete: going back to the "
             "original files from the backups.";
  for (auto base = bases.rbegin(); base != bases.rend(); ++base)
    giveBack(directory, pack, mailIndexBackupName(*base), mailIndexName(*base), plan);
  // USER.REP is given back last: while it exists, the next run goes back too.
  plan.flushDirectory();
  giveBack(directory, pack, kUserBackupName, kUserFileName, plan);
  plan.flushDirectory();
  plan.outcome = "The user base and every mail index are as they were before the pack.";
}

void goForward(DataDirectory& directory, const InterruptedPack& pack,
               const std::vector<unsigned>& bases, RepairPlan& plan) {
  if (!pack.mayHaveNewFiles()) {
    throw Refusal{mailIndexBackupName(bases.front()) + " is there without " + kUserBackupName +
                  ", but the journal is at stage 1, before any backup was deleted"};
  }
  requireFile(directory, kUserFileName,
              std::string(kUserBackupName) + " is gone, so the new user file must be there");
  for (unsigned base : bases) {
    requireFile(directory, mailIndexName(base),
                mailIndexBackupName(base) + " is then the only copy of that mail index");
  }
  plan.way = std::string(kUserBackupName) +
             " is gone, so every new file was complete and on disk: going forward, deleting "
             "the backups that are left.";
  for (unsigned base : bases)
    plan.remove(mailIndexBackupName(base));
  plan.flushDirectory();
  plan.outcome = "The user base is packed.";
}

}  // namespace

void planUserPackRepair(DataDirectory& directory, const InterruptedPack& pack, RepairPlan& plan) {
  const std::vector<unsigned> bases = directory.listedBaseNumbersOf(BoardFile::kMailIndexBackup);
  if (directory.exists(kUserBackupName)) {
    goBack(directory, pack, bases, plan);
  } else if (!bases.empty()) {
    goForward(directory, pack, bases, plan);
  } else if (pack.stage == 1) {
    std::vector<std::string> files = {kUserFileName};
    const unsigned messageBases = directory.recordCountOf(kMessageBaseListName).value_or(0);
    for (unsigned base = 1; base <= messageBases && base <= kMostBases; ++base)
      files.push_back(mailIndexName(base));
    noteMissingFiles(directory, files, plan);
    plan.way = "The pack had not renamed any file yet.";
    plan.outcome = "The board's files are as they were; the journal is deleted.";
  } else {
    plan.way = "No backup is left: every file carries its own name.";
    plan.outcome = "The user base is complete; only its journal was left.";
  }
}

}  // namespace voziza::repair
