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
#include <string_view>
#include <vector>

#include "pack/file/file_pack_options.h"
#include "store/file_entry_file.h"

namespace voziza {

// A kept entry as the sort sees it: its key and its record in the old file,
// in two words that the sort compares and moves as plain numbers. A key is
// a short name (at most 12 characters) or a fileDate (at most 10): its first
// 14 characters, padded with NULs, are the upper 112 bits, big-endian, and
// the record number the low 16.
class FileEntryKey {
 public:
  static constexpr std::size_t kKeyLength = 14;

  FileEntryKey() = default;
  FileEntryKey(std::string_view key, std::uint16_t recordNumber);

  std::uint16_t recordNumber() const { return static_cast<std::uint16_t>(low_ & 0xFFFF); }
  // Below 0, 0 or above 0 as this key sorts before, with or after the other
  // (the record numbers play no part).
  int compare(const FileEntryKey& other) const {
    if (high_ != other.high_) return high_ < other.high_ ? -1 : 1;
    const std::uint64_t mine = low_ >> 16;
    const std::uint64_t theirs = other.low_ >> 16;
    if (mine != theirs) return mine < theirs ? -1 : 1;
    return 0;
  }

 private:
  std::uint64_t high_ = 0;
  std::uint64_t low_ = 0;
};

// The entry's sort key: its shortName or its fileDate.
std::string_view fileEntrySortKey(std::string_view shortName, std::string_view fileDate,
                                  FilePackOptions::SortKey key);

// The new order of the entries, given in the order of the old file: their
// record numbers.
std::vector<std::uint16_t> sortFileEntries(std::vector<FileEntryKey> entries, bool reverse);

}  // namespace voziza
