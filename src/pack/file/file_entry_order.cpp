#include "pack/file/file_entry_order.h"

#include <algorithm>
#include <bit>
#include <cstring>

#include "pack/shell_sort.h"

namespace voziza {

FileEntryKey::FileEntryKey(std::string_view key, std::uint16_t recordNumber) {
  std::uint8_t padded[16] = {};
  if (!key.empty()) std::memcpy(padded, key.data(), std::min(key.size(), kKeyLength));
  std::memcpy(&high_, padded, 8);
  std::memcpy(&low_, padded + 8, 8);
  if constexpr (std::endian::native == std::endian::little) {
    high_ = __builtin_bswap64(high_);
    low_ = __builtin_bswap64(low_);
  }
  low_ |= recordNumber;
}

std::string_view fileEntrySortKey(std::string_view shortName, std::string_view fileDate,
                                  FilePackOptions::SortKey key) {
  return key == FilePackOptions::SortKey::kDate ? fileDate : shortName;
}

namespace {

template <typename SortsAfter>
void sortAs(std::vector<FileEntryKey>& entries, SortsAfter sortsAfter) {
  // The Shell sort leaves equal keys in an order of its own, but there is
  // only one order of distinct keys: when no two are equal, any sort gives
  // what it gives, and a sort of fewer comparisons gives it sooner.
  std::vector<FileEntryKey> sorted = entries;
  std::sort(
      sorted.begin(), sorted.end(),
      [&sortsAfter](const FileEntryKey& a, const FileEntryKey& b) { return sortsAfter(b, a); });
  const auto equal = std::adjacent_find(
      sorted.begin(), sorted.end(),
      [](const FileEntryKey& a, const FileEntryKey& b) { return a.compare(b) == 0; });
  if (equal == sorted.end()) {
    entries = std::move(sorted);
    return;
  }
  shellSort(entries, sortsAfter);
}

}  // namespace

std::vector<std::uint16_t> sortFileEntries(std::vector<FileEntryKey> entries, bool reverse) {
  if (reverse) {
    sortAs(entries, [](const FileEntryKey& a, const FileEntryKey& b) { return a.compare(b) < 0; });
  } else {
    sortAs(entries, [](const FileEntryKey& a, const FileEntryKey& b) { return a.compare(b) > 0; });
  }
  std::vector<std::uint16_t> order(entries.size());
  for (std::size_t i = 0; i < entries.size(); ++i)
    order[i] = entries[i].recordNumber();
  return order;
}

}  // namespace voziza
