#include "pack/file/file_base_execution.h"

#include <algorithm>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "pack/archive/kept_backups.h"
#include "pack/file/file_pack_space.h"
#include "pack/file_owners.h"
#include "pack/first_journal.h"
#include "platform/dos_error.h"
#include "platform/kit_text.h"
#include "platform/termination.h"
#include "store/board_files.h"
#include "store/file_entry_file.h"
#include "store/file_operations.h"
#include "store/journal_file.h"
#include "store/record_file.h"

namespace voziza {
namespace {

using Step = FilePackProgress::Step;

// The names of one base's files in the data directory.
struct FileBaseFiles {
  std::string entries;  // ZPFILES.n
  std::string backup;   // FILES.REP
  std::string fresh;    // ZPFILESN.n
};

FileBaseFiles filesOf(const BoardFacts& board, unsigned base) {
  // The backup keeps one name for every base: only one base is packed at a time.
  return {board.dataFile(fileEntriesName(base)), board.dataFile(kFileEntriesBackupName),
          board.dataFile(newFileEntriesName(base))};
}

// The plan's stop, when it is met at this step.
void meetPlannedStop(const FileBasePlan& plan, FileBaseStep step) {
  if (plan.stop && plan.stop->step == step) stopPack(plan.stop->stop);
}

// Both stages come before the base's first change. Between them the pack
// only tests, so stage 1 need not reach the disk: stage 2 replaces it and is
// flushed, with the directory, before the rename.
void writeFileBaseJournal(PackContext& context, unsigned base, std::uint8_t stage) {
  writeJournalBeforeChange(context, JournalKind::kFileBase, static_cast<std::uint16_t>(base), stage,
                           stage == 1 ? JournalFlush::kNotNeeded : JournalFlush::kToDisk);
}

// The board's own existence test, now that the journal marks the work: a
// base whose ZPFILES.n is missing, or has gone since it was planned, stops
// here and keeps the journal for the repair program.
void testExistence(PackContext& context, const FileBasePlan& plan, const FileBaseFiles& files) {
  const bool exists = fileExists(context.files(), files.entries);
  if (!exists) stopPack(Stop::missingFile(fileEntriesName(plan.base)));
  meetPlannedStop(plan, FileBaseStep::kExistenceTest);
}

// The board's own free-space test: the free space now against the length of
// ZPFILES.n, both as signed 32-bit numbers, so that a query that fails (-1)
// always stops the pack. What the plan found stops it too.
void testFreeSpace(PackContext& context, const FileBasePlan& plan) {
  const auto free = static_cast<std::int32_t>(dataDirectoryFreeSpace(context));
  if (free < plan.boardFigure) stopPack(Stop::notEnoughSpace(plan.boardFigure, kFilePackSpaceWhat));
  meetPlannedStop(plan, FileBaseStep::kFreeSpaceTest);
}

// FILES.REP opened, its count read and shown. A count that is not the one
// the plan was made from means that the board has changed the file since:
// the entries the plan does not know of must not be lost, so the run ends
// while FILES.REP holds them all, for the repair program to put back.
RecordFile openBackup(PackContext& context, const FileBasePlan& plan, const FileBaseFiles& files,
                      FilePackProgress& progress) {
  RecordFile backup = RecordFile::open(context.files(), files.backup, OpenMode::kReadOnly);
  const std::uint16_t count = backup.readRecordCount();
  if (count != plan.recordCount) {
    throw RuntimeError{dos::kAccessDenied,
                       files.backup + " counts " + numberText(count) + " entries, but " +
                           fileEntriesName(plan.base) + " counted " + numberText(plan.recordCount) +
                           " when the pack began: it was changed while it was being packed"};
  }
  progress.totalIs(count);
  return backup;
}

// What the plan says of every entry, as the board's reading loop shows it.
void reportDecisions(const FileBasePlan& plan, FilePackProgress& progress) {
  std::uint32_t kept = 0;
  for (std::uint32_t record = 1; record <= plan.entries.size(); ++record) {
    const PlannedEntry& entry = plan.entries[record - 1];
    progress.entryRead(record);
    if (entry.decision != FileEntryDecision::kDeleted) progress.entryNamed(entry.shortName());
    if (entry.decision == FileEntryDecision::kKept) ++kept;
    progress.entryDecided(entry.decision, kept);
  }
}

// The entries of FILES.REP are read from the disk a stretch at a time, and
// the new file is made a part at a time, each from a pass over FILES.REP:
// a part of about four megabytes takes two passes for the largest base.
constexpr std::size_t kEntriesWrittenPerPart = 4 * 1024 * 1024 / kFileEntrySize;

// Records [first, first + count) of the new file, as they will be written,
// from one pass over FILES.REP in its own order. A record the backup is too
// short for fails as reading it alone would.
void readPart(RecordFile& backup, const std::vector<std::uint32_t>& newRecordOf,
              std::uint32_t first, std::size_t count, std::uint8_t* stretch, std::uint8_t* part) {
  const auto records = static_cast<std::uint32_t>(newRecordOf.size() - 1);
  // The last record the backup holds whole (record 0 is its header).
  const std::uint64_t whole = backup.size() / kFileEntrySize;
  const std::uint64_t last = whole == 0 ? 0 : whole - 1;
  for (std::uint32_t from = 1; from <= records; from += kFileEntriesReadAtOnce) {
    const std::uint32_t to = std::min<std::uint32_t>(records, from + kFileEntriesReadAtOnce - 1);
    const std::uint32_t readable = static_cast<std::uint32_t>(std::min<std::uint64_t>(to, last));
    if (readable >= from) {
      backup.read(std::uint64_t{from} * kFileEntrySize, stretch,
                  (readable + 1U - from) * kFileEntrySize);
    }
    for (std::uint32_t record = from; record <= to; ++record) {
      const std::uint32_t item = newRecordOf[record];
      if (item < first || item >= first + count) continue;
      if (record > readable) {
        RecordBuffer missing;
        backup.readRecord(record, kFileEntrySize, missing);
      }
      rewrittenFileEntry(stretch + (record - from) * kFileEntrySize,
                         part + (item - first) * kFileEntrySize);
    }
  }
}

// Writes the kept entries in the plan's order as records 1, 2, ... of the
// new file, after a record 0 that is zero but for the count, and flushes it
// to the disk: the backup is erased once this file has its old name. The new
// file gets the backup's owner first.
void writeNewFile(PackContext& context, const FileBasePlan& plan, RecordFile& backup,
                  const FileBaseFiles& files, bool lastOfRun, FilePackProgress& progress) {
  RecordFile fresh = RecordFile::create(context.files(), files.fresh);
  giveOwnerOf(context, files.backup, files.fresh, files.entries);
  // The run's last file created: from here to the end only the new file's
  // rename looks a name up (one read of the directory), and what the file
  // system keeps for lookups can go, freed by the system while the entries
  // are written and flushed rather than while the program ends.
  if (lastOfRun) context.files().letGoOfKeptNames();
  writeFileEntry(fresh, 0, FileEntryRecord{});
  fresh.writeRecordCount(static_cast<std::int32_t>(plan.kept()));
  // Record m of the backup becomes record newRecordOf[m] of the new file (0: none).
  std::vector<std::uint32_t> newRecordOf(std::size_t{plan.recordCount} + 1, 0);
  for (std::uint32_t item = 1; item <= plan.kept(); ++item)
    newRecordOf[plan.newOrder[item - 1]] = item;
  // Neither is read before it is written.
  std::unique_ptr<std::uint8_t[]> stretch(
      new std::uint8_t[kFileEntriesReadAtOnce * kFileEntrySize]);
  std::unique_ptr<std::uint8_t[]> part(
      new std::uint8_t[std::min<std::size_t>(plan.kept(), kEntriesWrittenPerPart) *
                       kFileEntrySize]);
  for (std::uint32_t first = 1; first <= plan.kept(); first += kEntriesWrittenPerPart) {
    const std::size_t count =
        std::min<std::size_t>(kEntriesWrittenPerPart, plan.kept() + 1 - first);
    progress.newRecordBegins(first);
    readPart(backup, newRecordOf, first, count, stretch.get(), part.get());
    for (std::uint32_t item = first; item < first + count; ++item) {
      if (item != first) progress.newRecordBegins(item);
      progress.newRecordNamed(part.get() + (item - first) * kFileEntrySize);
    }
    // The part in one write, from where it lies.
    fresh.write(std::uint64_t{first} * kFileEntrySize, part.get(), count * kFileEntrySize);
  }
  fresh.flushToDisk();
  fresh.close();
}

// Gives the new file the base's name and erases the backup (or keeps it in
// the archive, when there is one) and the journal. The rename reaches the
// disk before the backup goes, so that a power cut never leaves the base
// with neither its old nor its new entries.
void replaceBackup(PackContext& context, unsigned base, const FileBaseFiles& files) {
  renameFile(context.files(), files.fresh, files.entries);
  flushDirectory(context.files(), context.board.dataDirectory);
  context.run.journalActive = false;
  keepOrDeleteBackups(context, "file base " + std::to_string(base),
                      {{kFileEntriesBackupName, fileEntriesName(base)}}, {fileEntriesName(base)});
  deleteJournal(context.files(), context.board.dataDirectory);
}

}  // namespace

void executeFileBase(PackContext& context, const FileBasePlan& plan, bool lastOfRun,
                     FilePackProgress& progress) {
  const FileBaseFiles files = filesOf(context.board, plan.base);
  meetPlannedStop(plan, FileBaseStep::kBeforeJournal);

  writeFileBaseJournal(context, plan.base, 1);
  testExistence(context, plan, files);

  progress.stepBegins(Step::kCheckingFreeSpace);
  testFreeSpace(context, plan);
  meetPlannedStop(plan, FileBaseStep::kBeforeStage2);
  writeFileBaseJournal(context, plan.base, 2);

  progress.stepBegins(Step::kBackingUp);
  renameFile(context.files(), files.entries, files.backup);
  RecordFile backup = openBackup(context, plan, files, progress);

  progress.stepBegins(Step::kReading);
  reportDecisions(plan, progress);

  progress.stepBegins(Step::kSorting);

  progress.stepBegins(Step::kWriting);
  writeNewFile(context, plan, backup, files, lastOfRun, progress);
  backup.close();

  progress.stepBegins(Step::kDeletingBackups);
  replaceBackup(context, plan.base, files);
}

}  // namespace voziza
