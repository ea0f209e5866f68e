#include "pack/message/mail_pointer_renumbering.h"

#include <algorithm>
#include <cstdint>
#include <utility>
#include <vector>

#include "pack/shell_sort.h"

namespace voziza {

void sortMailTableByPointer(MailTable& table) {
  // The sort's steps depend on the pointers alone. So it sorts words that
  // hold a pointer above its entry's place, comparing the pointers, and
  // moves each entry once to where its word ends.
  std::vector<MailPointerEntry>& entries = table.entries;
  std::vector<std::uint64_t> order(entries.size());
  for (std::size_t i = 0; i < entries.size(); ++i)
    order[i] = (std::uint64_t{entries[i].pointer} << 32) | i;
  shellSort(order, [](std::uint64_t a, std::uint64_t b) { return (a >> 32) > (b >> 32); });
  std::vector<MailPointerEntry> sorted;
  sorted.reserve(entries.size());
  for (const std::uint64_t word : order)
    sorted.push_back(entries[static_cast<std::size_t>(word & 0xFFFFFFFF)]);
  entries = std::move(sorted);
  auto firstAboveZero = std::find_if(table.entries.begin(), table.entries.end(),
                                     [](const MailPointerEntry& e) { return e.pointer > 0; });
  table.firstOpenEntry = static_cast<std::size_t>(firstAboveZero - table.entries.begin()) + 1;
}

void renumberPointers(MailTable& table, std::uint16_t oldNumber, std::uint16_t lastKeptNumber) {
  while (table.firstOpenEntry <= table.entries.size() &&
         table.entries[table.firstOpenEntry - 1].pointer == oldNumber) {
    table.entries[table.firstOpenEntry - 1].pointer = lastKeptNumber;
    ++table.firstOpenEntry;
  }
}

}  // namespace voziza
