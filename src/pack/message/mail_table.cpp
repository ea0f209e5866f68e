#include "pack/message/mail_table.h"

#include "pack/shell_sort.h"

namespace voziza {

MailPointerEntry loadedMailEntry(std::uint16_t userNumber, std::uint16_t storedPointer,
                                 std::uint16_t oldMessageCount, std::string_view userName) {
  MailPointerEntry entry;
  entry.userNumber = userNumber;
  entry.pointer = loadedMailPointer(storedPointer, oldMessageCount);
  entry.sortName = SortName::upperCased(userName);
  return entry;
}

void sortMailTableByName(MailTable& table) {
  shellSort(table.entries, [](const MailPointerEntry& a, const MailPointerEntry& b) {
    return a.sortName.compare(b.sortName) > 0;
  });
}

void sortMailTableByUserNumber(MailTable& table) {
  // The table holds users 1 to n, each once: the one order the sort can give
  // has user k in entry k, where each entry can be put directly.
  std::vector<MailPointerEntry>& entries = table.entries;
  std::vector<MailPointerEntry> placed(entries.size());
  std::vector<bool> taken(entries.size(), false);
  for (const MailPointerEntry& entry : entries) {
    const std::size_t place = entry.userNumber;
    if (place == 0 || place > entries.size() || taken[place - 1]) {
      // Not such a table: sort it.
      shellSort(entries, [](const MailPointerEntry& a, const MailPointerEntry& b) {
        return a.userNumber > b.userNumber;
      });
      return;
    }
    taken[place - 1] = true;
    placed[place - 1] = entry;
  }
  entries = std::move(placed);
}

}  // namespace voziza
