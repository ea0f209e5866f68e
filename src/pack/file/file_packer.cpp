#include "pack/file/file_packer.h"

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "pack/file/file_base_checks.h"
#include "pack/file/file_entry_decision.h"
#include "pack/file/file_pack_space.h"
#include "pack/file_owners.h"
#include "pack/first_journal.h"
#include "pack/panels.h"
#include "pack/room_to_write.h"
#include "pack/shell_sort.h"
#include "pack/sort_name.h"
#include "pack/stop.h"
#include "store/board_files.h"
#include "store/file_entry_file.h"
#include "store/file_operations.h"
#include "store/journal_file.h"
#include "store/record_file.h"

namespace voziza {
namespace {

// What the table keeps of a live entry, its key and its place in the backup:
// the full records are read again from the backup, in sorted order, when the
// new file is written.
struct SortEntry {
  SortName sortKey;  // fileDate or shortName
  std::uint16_t recordNumber = 0;
};

// The names of one base's files in the data directory.
struct FileBaseFiles {
  std::string entries;  // ZPFILES.n
  std::string backup;   // FILES.REP
  std::string fresh;    // ZPFILESN.n
};

FileBaseFiles filesOf(const Settings& settings, unsigned base) {
  // The backup keeps one name for every base: only one base is packed at a time.
  return {settings.dataFile(fileEntriesName(base)), settings.dataFile(kFileEntriesBackupName),
          settings.dataFile(newFileEntriesName(base))};
}

// The panel in the progress area.

void drawPanelLabels(PackContext& context) {
  writeLabel(context, 5, 19, "Current Operation: ");
  writeLabel(context, 5, 20, "File: ");
  writeLabel(context, 20, 20, "Of: ");
  writeLabel(context, 5, 22, "File Name: ");
  writeLabel(context, 5, 23, "Status: ");
}

// `operation` is one of the 24-character texts of the steps.
void showOperation(PackContext& context, std::string_view operation) {
  writeValue(context, 24, 19, operation);
}

void showCurrentItem(PackContext& context) {
  writeNumber(context, 11, 20, context.settings.currentItem, 2);
}

void showShortName(PackContext& context, const std::string& shortName, int blanks) {
  writePaddedValue(context, 16, 22, shortName, blanks);
}

// "Ok       ", "Deleted  ", "Not Found", or nine blanks.
void showStatus(PackContext& context, std::string_view status) {
  writeValue(context, 13, 23, status);
}

// The steps of one base.

// Both stages come before the base's first change.
void writeFileBaseJournal(PackContext& context, unsigned base, std::uint8_t stage) {
  writeJournalBeforeChange(context, JournalKind::kFileBase, static_cast<std::uint16_t>(base),
                           stage);
}

// Both figures are compared as signed 32-bit numbers, so a free-space query
// that failed (-1) always stops the pack.
void checkFreeSpace(PackContext& context, const std::string& entriesPath) {
  const std::int64_t needed = filePackSpaceNeeded(fileSize(context.files(), entriesPath));
  auto free = static_cast<std::int32_t>(dataDirectoryFreeSpace(context));
  if (free < needed) stopPack(Stop::notEnoughSpace(needed, "this file base"));
}

// Reads every record of the backup and keeps the live entries (and, when
// killMissingFiles is 1, only those whose file is on disk) as sort entries.
std::vector<SortEntry> readKeptEntries(PackContext& context, RecordFile& backup,
                                       std::uint16_t count) {
  Settings& settings = context.settings;
  std::vector<SortEntry> kept;
  kept.reserve(count);
  SortEntry scratch;
  for (std::uint16_t record = 1; record <= count; ++record) {
    settings.currentItem = static_cast<std::int16_t>(record);
    showCurrentItem(context);
    // The rest of the record is read again when it is written.
    FileEntryRecord entry = readFileEntrySummary(backup, record);
    if (isDeleted(entry)) {
      showStatus(context, "Deleted  ");
    } else {
      scratch.recordNumber = record;
      showShortName(context, entry.shortName, 12);
      scratch.sortKey = SortName(settings.sortByDate == 1 ? entry.fileDate : entry.shortName);
      // The name is on screen while the disk is asked for the file.
      FileEntryDecision decision =
          decideFileEntry(entry, settings.killMissingFiles, context.files());
      if (decision == FileEntryDecision::kNotFound) {
        showStatus(context, "Not Found");
      } else {
        kept.push_back(scratch);
        settings.fileEntryCount = static_cast<std::int32_t>(kept.size());
        showStatus(context, "Ok       ");
      }
    }
    context.totals.showTotals();
  }
  return kept;
}

// Keys compare as unsigned bytes, the shorter key first when one is the
// start of the other: no case folding, so ABC.ZIP < ABD.ZIP < abc.zip.
void sortEntries(std::vector<SortEntry>& entries, int sortDirection) {
  shellSort(entries, [sortDirection](const SortEntry& earlier, const SortEntry& later) {
    const int order = earlier.sortKey.compare(later.sortKey);
    if (sortDirection == 1 && order <= 0) return false;
    if (sortDirection == 2 && order >= 0) return false;
    return true;
  });
}

// Writes the kept entries in table order as records 1, 2, ... of the new
// file, after a record 0 that is zero but for the count, and flushes it to
// the disk: the backup is erased once this file has its old name. The new
// file gets the backup's owner first.
void writeNewFile(PackContext& context, RecordFile& backup, const FileBaseFiles& files,
                  const std::vector<SortEntry>& entries) {
  Settings& settings = context.settings;
  RecordFile fresh = RecordFile::create(context.files(), files.fresh);
  giveOwnerOf(context, files.backup, files.fresh, files.entries);
  writeFileEntry(fresh, 0, FileEntryRecord{});
  fresh.writeRecordCount(static_cast<std::int32_t>(entries.size()));
  // The table is in sorted order: the backup is read ahead in its own.
  std::vector<std::uint64_t> records;
  records.reserve(entries.size());
  for (const SortEntry& entry : entries)
    records.push_back(entry.recordNumber);
  backup.readAhead(std::move(records), kFileEntrySize);
  RecordBuffer entry;
  for (std::size_t item = 1; item <= entries.size(); ++item) {
    settings.currentItem = static_cast<std::int16_t>(item);
    showCurrentItem(context);
    backup.readRecord(entries[item - 1].recordNumber, kFileEntrySize, entry);
    showShortName(context, shortNameOf(entry), 8);
    writeFileEntryAsRead(fresh, item, entry);
  }
  fresh.flushToDisk();
  fresh.close();
}

// Gives the new file the base's name and erases the backup and the journal.
// The rename reaches the disk before the backup is erased, so that a power
// cut never leaves the base with neither its old nor its new entries.
void replaceBackup(PackContext& context, const FileBaseFiles& files) {
  renameFile(context.files(), files.fresh, files.entries);
  flushDirectory(context.files(), context.settings.dataDirectory);
  context.settings.journalActive = 0;
  deleteFile(context.files(), files.backup);
  deleteJournal(context.files(), context.settings.dataDirectory);
}

}  // namespace

void packFileBases(PackContext& context) {
  Settings& settings = context.settings;
  checkFileBasesBeforeChange(context);
  if (settings.selectedFileBase != 0) {
    packFileBase(context);
  } else {
    for (unsigned base = 1; base <= settings.fileBaseCount; ++base) {
      settings.selectedFileBase = static_cast<std::uint16_t>(base);
      packFileBase(context);
    }
  }
  clearProgressArea(context);
}

void packFileBase(PackContext& context) {
  Settings& settings = context.settings;
  const unsigned base = settings.selectedFileBase;
  checkFileBaseNumber(base);
  const FileBaseFiles files = filesOf(settings, base);
  checkRoomToWrite(context, "this file base",
                   [&](std::int64_t blockSize) { return filePackSpace(context, base, blockSize); });

  writeFileBaseJournal(context, base, 1);
  checkFileBaseExists(context, base);

  drawPanelLabels(context);
  showOperation(context, "Checking Free Disk Space");
  checkFreeSpace(context, files.entries);
  checkFileBaseBeforeChange(context, base);
  writeFileBaseJournal(context, base, 2);

  showOperation(context, "Backing up File Base    ");
  renameFile(context.files(), files.entries, files.backup);
  RecordFile backup = RecordFile::open(context.files(), files.backup, OpenMode::kReadOnly);

  std::uint16_t count = backup.readRecordCount();
  writeNumber(context, 24, 20, count, 3);
  settings.fileEntryCount = 0;
  context.totals.showTotals();

  showOperation(context, "Reading                 ");
  std::vector<SortEntry> kept = readKeptEntries(context, backup, count);

  showOperation(context, "Sorting                 ");
  showStatus(context, "         ");
  sortEntries(kept, settings.sortDirection);

  showOperation(context, "Writing                 ");
  writeNewFile(context, backup, files, kept);
  backup.close();

  showOperation(context, "Deleting Backup Files   ");
  replaceBackup(context, files);
}

}  // namespace voziza
