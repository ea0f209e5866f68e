/*
 * Packs a list by setting the old file aside and copying its live records into a new one under the
 * same name. Base files are moved or erased as their record is reached, so list and bases advance
 * together in one pass. settings.currentItem follows the record at work, and settings.oldListKept
 * is set for as long as the old list exists under its temporary name.
 */
#include "pack/list/list_pack.h"

#include <string>

#include "pack/file_owners.h"
#include "pack/list/list_pack_check.h"
#include "store/file_operations.h"

namespace voziza {
namespace {

std::string baseFile(const Settings& settings, std::string_view word, unsigned number) {
  return settings.dataFile(baseFileName(word, number));
}

// A list without base words makes this loop and the one in eraseBaseFiles do nothing, so packList
// can call both for any list.
void moveBaseFiles(PackContext& context, const ListDescription& list, unsigned from, unsigned to) {
  for (std::string_view word : list.baseFileWords) {
    renameFile(context.files(), baseFile(context.settings, word, from),
               baseFile(context.settings, word, to));
  }
}

void eraseBaseFiles(PackContext& context, const ListDescription& list, unsigned number) {
  for (std::string_view word : list.baseFileWords)
    deleteFile(context.files(), baseFile(context.settings, word, number));
}

}  // namespace

void packList(PackContext& context, const ListDescription& list) {
  checkListBeforeChange(context, list);

  Settings& settings = context.settings;
  FileSystem& files = context.files();
  const std::string listPath = settings.dataFile(list.fileName);
  const std::string oldPath = settings.dataFile(kOldListName);

  std::uint16_t newCount = 0;
  renameFile(files, listPath, oldPath);
  // Set only once the rename has succeeded; until then the list still has its own name.
  settings.oldListKept = 1;
  RecordFile oldList = RecordFile::open(files, oldPath, OpenMode::kReadOnly);
  RecordFile newList = RecordFile::create(files, listPath);
  giveOwnerOf(context, oldPath, listPath, listPath);
  const std::uint16_t listCount = oldList.readRecordCount();
  RecordBuffer record;
  for (unsigned i = 1; i <= listCount; ++i) {
    settings.currentItem = static_cast<std::int16_t>(i);
    if (list.rewriteIfLive(oldList, i, record)) {
      // Raised before the write, because the first live record becomes record 1 and slot 0 is kept
      // for the count.
      ++newCount;
      newList.writeRecord(newCount, list.recordSize, record);
      // If base 2 was deleted, record 3 arrives with newCount 2 and takes over the names that were
      // erased one turn earlier.
      if (newCount != i) moveBaseFiles(context, list, i, newCount);
    } else {
      eraseBaseFiles(context, list, i);
    }
  }
  // The final count is known only after the loop.
  newList.writeRecordCount(newCount);

  // The new list and the renamed base files reach the disk before the only
  // other copy of the list goes.
  newList.flushToDisk();
  newList.close();
  oldList.close();
  // Flushing the list covers its contents; the new and renamed names are in the directory, which
  // needs its own flush before the old list is deleted.
  flushDirectory(files, settings.dataDirectory);
  deleteFile(files, oldPath);
  settings.oldListKept = 0;
}

}  // namespace voziza
