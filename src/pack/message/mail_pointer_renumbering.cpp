#include "pack/message/mail_pointer_renumbering.h"

#include <algorithm>

#include "pack/shell_sort.h"

namespace voziza {

void sortMailTableByPointer(MailTable& table) {
  shellSort(table.entries, [](const MailPointerEntry& a, const MailPointerEntry& b) {
    return a.pointer > b.pointer;
  });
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
