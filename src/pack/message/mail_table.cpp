#include "pack/message/mail_table.h"

#include <algorithm>
#include <string>

#include "pack/file_owners.h"
#include "pack/message/message_panels.h"
#include "pack/shell_sort.h"
#include "platform/kit_text.h"
#include "store/board_files.h"
#include "store/mail_index.h"
#include "store/message_files.h"
#include "store/record_file.h"
#include "store/user_file.h"

namespace voziza {
namespace {

constexpr std::size_t kNameLength = 20;

std::string mailFile(const Settings& settings, std::string_view word) {
  return settings.dataFile(baseFileName(word, settings.selectedMessageBase));
}

void addNewMail(MailPointerEntry& entry, std::uint64_t messages) {
  entry.newMail = static_cast<std::uint8_t>(
      std::min<std::uint64_t>(kMostNewMail, std::uint64_t{entry.newMail} + messages));
}

}  // namespace

MailPointerEntry loadedMailEntry(std::uint16_t userNumber, std::uint16_t storedPointer,
                                 std::uint16_t oldMessageCount, std::string_view userName) {
  MailPointerEntry entry;
  entry.userNumber = userNumber;
  entry.pointer = storedPointer;
  if (entry.pointer > oldMessageCount)
    entry.pointer = static_cast<std::uint16_t>(oldMessageCount + 1);
  entry.setName(upperCase(userName));
  return entry;
}

MailTable loadMailTable(PackContext& context, std::uint16_t oldMessageCount) {
  Settings& settings = context.settings;
  RecordFile oldIndex =
      RecordFile::open(context.files(), settings.dataFile(kIndexBackupName), OpenMode::kReadOnly);
  RecordFile users =
      RecordFile::open(context.files(), settings.dataFile(kUserFileName), OpenMode::kReadOnly);
  const std::uint16_t userCount = users.readRecordCount();
  MailTable table;
  table.entries.reserve(userCount);
  showUserTotal(context, userCount);
  for (std::uint32_t i = 1; i <= userCount; ++i) {
    settings.currentItem = static_cast<std::int16_t>(i);
    showUserNumber(context, i);
    MailPointerEntry entry =
        loadedMailEntry(static_cast<std::uint16_t>(i), readMailPointer(oldIndex, i),
                        oldMessageCount, readUserSummary(users, i).name);
    showLastMessage(context, entry.pointer);
    table.entries.push_back(entry);
  }
  oldIndex.close();
  users.close();
  sortMailTableByPointer(table);
  return table;
}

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

MailPointerEntry* findMailEntry(MailTable& table, std::string_view name) {
  // Over their first 20 characters, as the sort compares them.
  const SortName wanted(name);
  std::int64_t low = 1;
  std::int64_t high = static_cast<std::int64_t>(table.entries.size());
  while (high >= low) {
    std::int64_t middle = (low + high) / 2;
    MailPointerEntry& entry = table.entries[static_cast<std::size_t>(middle - 1)];
    int order = wanted.compare(entry.sortName);
    if (order > 0) {
      low = middle + 1;
    } else if (order < 0) {
      high = middle - 1;
    } else {
      return &entry;
    }
  }
  return nullptr;
}

void NewMailCounter::count(std::string_view readFlag, std::string_view to, std::uint16_t number) {
  if (readFlag != "N") return;
  std::string addressee = upperCase(to.substr(0, kNameLength));
  if (addressee == "ALL") return;
  if (addressee == "@USER") {
    everyUsersMessages_.push_back(number);
  } else if (MailPointerEntry* entry = findMailEntry(table_, addressee)) {
    addNewMail(*entry, 1);
  }
}

void NewMailCounter::finish() {
  std::sort(everyUsersMessages_.begin(), everyUsersMessages_.end());
  for (MailPointerEntry& entry : table_.entries) {
    auto later =
        std::upper_bound(everyUsersMessages_.begin(), everyUsersMessages_.end(), entry.pointer);
    addNewMail(entry, static_cast<std::uint64_t>(everyUsersMessages_.end() - later));
  }
  everyUsersMessages_.clear();
}

void countNewMail(PackContext& context, MailTable& table, std::uint16_t newMessageCount) {
  Settings& settings = context.settings;
  RecordFile headers = RecordFile::open(context.files(), mailFile(settings, kMessageHeadersWord),
                                        OpenMode::kReadOnly);
  NewMailCounter counter(table);
  for (std::uint32_t i = 1; i <= newMessageCount; ++i) {
    settings.currentItem = static_cast<std::int16_t>(i);
    showMessageNumber(context, i);
    MessageHeaderRecord header = readMessageHeaderFields(
        headers, i, {&MessageHeaderRecord::readFlag, &MessageHeaderRecord::to});
    showMailAddressee(context, header.to);
    counter.count(header.readFlag, header.to, static_cast<std::uint16_t>(i));
  }
  headers.close();
  counter.finish();
}

void writeMailIndex(PackContext& context, MailTable& table, std::uint16_t newMessageCount) {
  Settings& settings = context.settings;
  sortMailTableByUserNumber(table);
  RecordFile index = RecordFile::create(context.files(), mailFile(settings, kMailIndexWord));
  giveOwnerOf(context, settings.dataFile(kIndexBackupName), mailFile(settings, kMailIndexWord),
              mailFile(settings, kMailIndexWord));
  const std::size_t userCount = table.entries.size();
  writeMailIndexCount(index, static_cast<std::uint32_t>(userCount));
  showUserTotal(context, static_cast<std::int64_t>(userCount));
  for (std::size_t i = 1; i <= userCount; ++i) {
    settings.currentItem = static_cast<std::int16_t>(i);
    showUserNumber(context, static_cast<std::int64_t>(i));
    MailPointerEntry& entry = table.entries[i - 1];
    entry.pointer = pointerInNewIndex(entry, newMessageCount);
    writeMailPointer(index, i, entry.pointer);
    writeNewMail(index, i, entry.newMail);
    showLastMessage(context, entry.pointer);
  }
  index.flushToDisk();
  index.close();
}

void releaseMailTable(MailTable& table) {
  table.entries.clear();
  table.entries.shrink_to_fit();
  table.firstOpenEntry = 1;
}

}  // namespace voziza
