/*
 * Adds unread messages to the newMail figures of a mail table that the caller owns and has sorted
 * by name. A message to one user is settled at once by count() through the binary search, while
 * for "@USER" only the message number is noted. finish() then sorts these numbers and gives each
 * entry its share, so it must come after the last count().
 */
#include "pack/message/new_mail_count.h"

#include <algorithm>

#include "store/mail_index.h"

namespace voziza {
namespace {

// The sum is taken in 64 bits and capped before it is narrowed: 250 and 10 more give 255, where a
// plain byte would wrap to 4.
void addNewMail(MailPointerEntry& entry, std::uint64_t messages) {
  entry.newMail = static_cast<std::uint8_t>(
      std::min<std::uint64_t>(kMostNewMail, std::uint64_t{entry.newMail} + messages));
}

}  // namespace

MailPointerEntry* findMailEntry(MailTable& table, std::string_view name) {
  // Over their first 20 characters, as the sort compares them.
  return findMailEntry(table, SortName(name));
}

MailPointerEntry* findMailEntry(MailTable& table, const SortName& wanted) {
  // Positions count from 1 and are signed, so an empty table skips the loop and high can fall to 0
  // for a name that sorts before the first entry.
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

void NewMailCounter::count(bool unread, std::string_view to, std::uint16_t number) {
  count(unread, SortName(to), number);
}

void NewMailCounter::count(bool unread, const SortName& to, std::uint16_t number) {
  if (!unread) return;
  // The first 20 characters, upper-cased, as a sort name: equal to that of
  // "ALL" or "@USER" only when they are that text.
  static const SortName everybody("ALL");
  static const SortName everyUser("@USER");
  const SortName addressee = to.withUpperCase();
  if (addressee == everybody) return;
  if (addressee == everyUser) {
    everyUsersMessages_.push_back(number);
  } else if (MailPointerEntry* entry = findMailEntry(table_, addressee)) {
    addNewMail(*entry, 1);
  }
}

void NewMailCounter::finish() {
  std::sort(everyUsersMessages_.begin(), everyUsersMessages_.end());
  for (MailPointerEntry& entry : table_.entries) {
    // upper_bound passes over a number equal to the pointer: of messages 3, 5 and 9, a user whose
    // pointer is 5 gets only 9.
    auto later =
        std::upper_bound(everyUsersMessages_.begin(), everyUsersMessages_.end(), entry.pointer);
    addNewMail(entry, static_cast<std::uint64_t>(everyUsersMessages_.end() - later));
  }
  // Emptied so that another finish() does not add the same messages twice.
  everyUsersMessages_.clear();
}

}  // namespace voziza
