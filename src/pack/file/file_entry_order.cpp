#include "pack/file/file_entry_order.h"

#include "pack/shell_sort.h"

namespace voziza {

SortName fileEntrySortKey(const FileEntryRecord& entry, FilePackOptions::SortKey key) {
  return SortName(key == FilePackOptions::SortKey::kDate ? entry.fileDate : entry.shortName);
}

void sortFileEntries(std::vector<FileEntryKey>& entries, bool reverse) {
  shellSort(entries, [reverse](const FileEntryKey& earlier, const FileEntryKey& later) {
    const int order = earlier.sortKey.compare(later.sortKey);
    return reverse ? order < 0 : order > 0;
  });
}

}  // namespace voziza
