// The repair of an interrupted message base pack of base n. The pack renames
// ZPHEADER.n, ZPMSG.n and ZPINDEX.n to HEADER.REP, MSG.REP and INDEX.REP in
// that order; it writes HEADER.DAT and MSG.DAT and renames them to
// ZPHEADER.n and ZPMSG.n, writes the new ZPINDEX.n, flushes, and deletes
// the three backups in the same order.
#include <string>
#include <vector>

#include "platform/kit_text.h"
#include "repair/base_pack_repair.h"
#include "store/board_files.h"

namespace voziza::repair {
namespace {

// A journal that was being written anew names no base. It was written
// after the three renames and before any new file, so the base is the one
// whose three files are all missing.
unsigned baseWithoutItsFiles(DataDirectory& directory, RepairPlan& plan) {
  const unsigned count = directory.recordCountOf(kMessageBaseListName).value_or(0);
  std::vector<unsigned> candidates;
  for (unsigned base = 1; base <= count && base <= kMostBases; ++base) {
    MessageBaseNames names(base);
    if (!directory.exists(names.headers) && !directory.exists(names.texts) &&
        !directory.exists(names.index)) {
      candidates.push_back(base);
    }
  }
  if (candidates.size() != 1) {
    throw Refusal{std::string(kJournalName) + " names no base, and no single message base of " +
                  kMessageBaseListName +
                  " lacks all three of its files: cannot tell whose backups " + kHeaderBackupName +
                  ", " + kTextBackupName + " and " + kIndexBackupName + " are"};
  }
  plan.findings.push_back("Message base " + numberText(candidates[0]) +
                          " lacks all three of its files: the backups are its own.");
  return candidates[0];
}

// The renames run headers, texts, index and the repair gives them back in the
// opposite order, so the backups left are always a first part of that row.
void requireFirstBackups(DataDirectory& directory) {
  const bool texts = directory.exists(kTextBackupName);
  const bool index = directory.exists(kIndexBackupName);
  if (index && !texts) {
    throw Refusal{std::string(kIndexBackupName) + " is there without " + kTextBackupName +
                  ", and a message base pack renames the text file first"};
  }
}

void goBack(DataDirectory& directory, const InterruptedPack& pack, const MessageBaseNames& names,
            RepairPlan& plan) {
  requireFirstBackups(directory);
  for (const char* work : {kNewHeadersName, kNewTextsName}) {
    if (!directory.exists(work)) continue;
    if (!pack.mayHaveNewFiles()) {
      throw Refusal{std::string(work) + " is there, but the pack had not begun its new files"};
    }
    plan.remove(work);
  }
  plan.way = std::string(kHeaderBackupName) +
             " is there, so the new files may not all be complete: going back to the "
             "original files from the backups.";
  if (directory.exists(kIndexBackupName))
    giveBack(directory, pack, kIndexBackupName, names.index, plan);
  if (directory.exists(kTextBackupName))
    giveBack(directory, pack, kTextBackupName, names.texts, plan);
  // HEADER.REP is given back last: while it exists, the next run goes back too.
  plan.flushDirectory();
  giveBack(directory, pack, kHeaderBackupName, names.headers, plan);
  plan.flushDirectory();
}

void goForward(DataDirectory& directory, const InterruptedPack& pack, const MessageBaseNames& names,
               RepairPlan& plan) {
  std::vector<std::string> left;
  for (const char* backup : {kTextBackupName, kIndexBackupName}) {
    if (directory.exists(backup)) left.push_back(backup);
  }
  for (const char* work : {kNewHeadersName, kNewTextsName}) {
    if (directory.exists(work)) {
      throw Refusal{std::string(work) + " is there without " + kHeaderBackupName +
                    ", which no message base pack leaves"};
    }
  }
  if (left.empty()) {
    plan.way = pack.stage == 1 ? "The pack had not renamed any file yet."
                               : "No backup is left: every file carries its own name.";
    return;
  }
  if (!pack.mayHaveNewFiles()) {
    throw Refusal{listed(left) + " without " + kHeaderBackupName +
                  ", but the journal is at stage 1, before any backup was deleted"};
  }
  const std::string why =
      std::string(kHeaderBackupName) + " is gone, so the new files must be there";
  for (const std::string* name : {&names.headers, &names.texts, &names.index})
    requireFile(directory, *name, why);
  plan.way = std::string(kHeaderBackupName) +
             " is gone, so every new file was complete and on disk: going forward, deleting "
             "the backups that are left.";
  for (const std::string& backup : left)
    plan.remove(backup);
  plan.flushDirectory();
}

}  // namespace

void planMessagePackRepair(DataDirectory& directory, const InterruptedPack& pack,
                           RepairPlan& plan) {
  const bool headersBackedUp = directory.exists(kHeaderBackupName);
  unsigned base = 0;
  if (pack.base) {
    base = *pack.base;
  } else {
    base = baseWithoutItsFiles(directory, plan);
  }
  const MessageBaseNames names(base);
  const std::string what = "Message base " + numberText(base);
  if (headersBackedUp) {
    goBack(directory, pack, names, plan);
    plan.outcome = what + " is as it was before the pack.";
    return;
  }
  goForward(directory, pack, names, plan);
  if (plan.changesNothing() && pack.stage == 1) {
    noteMissingFiles(directory, {names.headers, names.texts, names.index}, plan);
    plan.outcome = "The board's files are as they were; the journal is deleted.";
  } else if (plan.changesNothing()) {
    plan.outcome = what + " is complete; only its journal was left.";
  } else {
    plan.outcome = what + " is packed.";
  }
}

}  // namespace voziza::repair
