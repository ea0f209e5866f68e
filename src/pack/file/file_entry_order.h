// The order of the entries a file base pack keeps: the board's Shell sort
// (shell_sort.h) by short name or by date, ascending or descending.
//
// Keys compare as unsigned bytes, the shorter key first when one is the
// start of the other: no case folding, so ABC.ZIP < ABD.ZIP < abc.zip, and
// a date is the fileDate text as stored, never read as a date (12-30-92
// comes after 01-05-93). Equal keys are never swapped directly, but the sort
// does not keep their order: where it leaves them is part of the result.
#pragma once

#include <cstdint>
#include <vector>

#include "pack/file/file_pack_options.h"
#include "pack/sort_name.h"
#include "store/file_entry_file.h"

namespace voziza {

// A kept entry as the sort sees it: its key and its record in the old file.
struct FileEntryKey {
  SortName sortKey;
  std::uint16_t recordNumber = 0;
};

// The key the entry sorts by (its shortName or its fileDate).
SortName fileEntrySortKey(const FileEntryRecord& entry, FilePackOptions::SortKey key);

// Puts the entries, given in the order of the old file, into their new order.
void sortFileEntries(std::vector<FileEntryKey>& entries, bool reverse);

}  // namespace voziza
