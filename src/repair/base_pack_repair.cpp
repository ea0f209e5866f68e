/*
 * Turns the reading of a pack's journal and the names in the data directory into a list of repair
 * steps; the code here plans and changes nothing on the disk. The kind of pack comes from the
 * journal if it is readable, otherwise from the work files found. Work files of another kind then
 * refuse the repair, and the planner for the kind adds its own steps. Steps are appended in the
 * order they are meant to run in, so the journal's removal is added after the planner's.
 */
#include "repair/base_pack_repair.h"

#include "platform/kit_text.h"
#include "store/board_files.h"

namespace voziza::repair {
namespace {

constexpr JournalKind kKinds[] = {JournalKind::kUserBase, JournalKind::kFileBase,
                                  JournalKind::kMessageBase};

std::string journalFinding(const JournalReading& journal) {
  std::string line =
      std::string(kJournalName) + " marks a " + journalKindName(journal.kind) + " pack";
  if (journal.kind != JournalKind::kUserBase) line += " of base " + numberText(journal.base);
  return line + ", at stage " + numberText(journal.stage) + ".";
}

// The kind of pack whose files are there, when the journal cannot say.
JournalKind kindFromFiles(DataDirectory& directory, std::uint64_t journalLength, RepairPlan& plan) {
  std::vector<JournalKind> found;
  for (JournalKind kind : kKinds) {
    if (!workFilesOf(directory, kind).empty()) found.push_back(kind);
  }
  if (found.size() > 1) {
    throw Refusal{std::string(kJournalName) +
                  " names no pack, and backups of more than one kind of pack are there: " +
                  listed(workFilesOf(directory, found[0])) + " and " +
                  listed(workFilesOf(directory, found[1]))};
  }
  plan.findings.push_back(std::string(kJournalName) + " is " +
                          numberText(static_cast<std::int64_t>(journalLength)) +
                          " bytes long: the pack was writing it anew when it stopped.");
  // With nothing found the kind is only a filler: planBasePackRepair sees that there are no work
  // files and plans just the journal's removal.
  return found.empty() ? JournalKind::kUserBase : found[0];
}

}  // namespace

// A numbered file counts only if a base list may name its number. The others neither decide the
// kind of pack nor refuse the repair as strays.
std::vector<std::string> workFilesOf(DataDirectory& directory, JournalKind kind) {
  std::vector<std::string> names;
  switch (kind) {
    case JournalKind::kUserBase:
      if (directory.exists(kUserBackupName)) names.push_back(kUserBackupName);
      for (unsigned n : directory.listedBaseNumbersOf(BoardFile::kMailIndexBackup))
        names.push_back(mailIndexBackupName(n));
      break;
    case JournalKind::kMessageBase:
      for (const char* name : kMessageWorkFileNames) {
        if (directory.exists(name)) names.push_back(name);
      }
      break;
    case JournalKind::kFileBase:
      if (directory.exists(kFileEntriesBackupName)) names.push_back(kFileEntriesBackupName);
      for (unsigned n : directory.listedBaseNumbersOf(BoardFile::kNewFileEntries))
        names.push_back(newFileEntriesName(n));
      break;
  }
  return names;
}

RepairPlan planBasePackRepair(DataDirectory& directory, const JournalReading& journal) {
  RepairPlan plan;
  // Base and stage stay empty unless the journal is readable. An empty stage makes
  // mayHaveNewFiles() false, so giveBack then refuses wherever a backup and its original name are
  // both there.
  InterruptedPack pack{JournalKind::kUserBase, std::nullopt, std::nullopt};
  if (journal.state == JournalReading::State::kForeign) {
    throw Refusal{std::string(kJournalName) + " holds bytes that no pack writes"};
  }
  if (journal.state == JournalReading::State::kReadable) {
    plan.findings.push_back(journalFinding(journal));
    pack = {journal.kind, journal.base, journal.stage};
    // Message and file packs need a base number of at least 1; the number in a user pack's journal
    // is not looked at.
    if (pack.kind != JournalKind::kUserBase && journal.base == 0) {
      throw Refusal{std::string(kJournalName) + " marks a " + journalKindName(pack.kind) +
                    " pack of base 0, which no pack writes"};
    }
  } else {
    pack.kind = kindFromFiles(directory, journal.length, plan);
    if (workFilesOf(directory, pack.kind).empty()) {
      plan.findings.push_back("No backup or work file of a pack is there.");
      plan.way = "The pack had changed no file of the board.";
      plan.outcome = "The board's files are as they were; the journal is deleted.";
      plan.remove(kJournalName);
      plan.flushDirectory();
      return plan;
    }
  }

  // This matters for a readable journal. Where the kind came from the files, kindFromFiles has
  // already refused a mixture.
  for (JournalKind other : kKinds) {
    if (other == pack.kind) continue;
    std::vector<std::string> strays = workFilesOf(directory, other);
    if (!strays.empty()) {
      throw Refusal{listed(strays) + (strays.size() == 1 ? " is" : " are") +
                    " there too, which a " + journalKindName(pack.kind) + " pack does not leave"};
    }
  }
  std::vector<std::string> workFiles = workFilesOf(directory, pack.kind);
  plan.findings.push_back(workFiles.empty()
                              ? "No backup or work file of the pack is left."
                              : "Backups and work files of the pack: " + listed(workFiles) + ".");

  switch (pack.kind) {
    case JournalKind::kUserBase:
      planUserPackRepair(directory, pack, plan);
      break;
    case JournalKind::kMessageBase:
      planMessagePackRepair(directory, pack, plan);
      break;
    case JournalKind::kFileBase:
      planFilePackRepair(directory, pack, plan);
      break;
  }
  // Added after the planner's steps, so that a repair cut short among them still finds the journal
  // and can be planned again.
  plan.remove(kJournalName);
  plan.flushDirectory();
  return plan;
}

// With both files there, stage 2 plans the deletion of the one under the original name and then
// the rename, which needs that name free; stage 1 or no stage refuses. With the original name
// free, the rename is planned at any stage. The backup itself is not looked up, so the caller must
// already know that it is there.
void giveBack(DataDirectory& directory, const InterruptedPack& pack, const std::string& backup,
              const std::string& original, RepairPlan& plan) {
  if (directory.exists(original)) {
    if (!pack.mayHaveNewFiles()) {
      throw Refusal{backup + " and " + original +
                    " are both there, but the pack had not begun its new files: either may "
                    "hold the only copy of the data"};
    }
    plan.remove(original);
  }
  plan.rename(backup, original);
}

// The message puts `why` after "but", so it must be a clause that can follow it.
void requireFile(DataDirectory& directory, const std::string& name, const std::string& why) {
  EntryKind kind = directory.kindOf(name);
  if (kind == EntryKind::kFile) return;
  throw Refusal{name + (kind == EntryKind::kNone ? " does not exist" : " is a directory") +
                ", but " + why};
}

void noteMissingFiles(DataDirectory& directory, const std::vector<std::string>& names,
                      RepairPlan& plan) {
  for (const std::string& name : names) {
    if (!directory.exists(name)) {
      plan.findings.push_back(name +
                              " does not exist: the pack stopped for it. Put it back "
                              "before the next pack.");
    }
  }
}

std::string listed(const std::vector<std::string>& names) {
  if (names.empty()) return "none";
  std::string text = names[0];
  // The last name is joined by "and", those before it by commas: for A, B and C, i = 1 adds ", B",
  // and i = 2, where i + 1 equals the size, adds " and C".
  for (std::size_t i = 1; i < names.size(); ++i)
    text += (i + 1 == names.size() ? " and " : ", ") + names[i];
  return text;
}

}  // namespace voziza::repair
