#include "pack/message/mail_pointer_renumbering.h"

#include <gtest/gtest.h>

#include <iterator>

namespace voziza {
namespace {

TEST(MailPointerRenumberingTest, EveryPointerMovesToTheLastKeptMessageUpToIt) {
  // Old messages 1 to 7, of which 2, 5 and 6 are kept as 1, 2 and 3; 8 stands
  // for a pointer beyond the old count, which waits for the new index.
  const bool kept[] = {false, true, false, false, true, true, false};
  struct Case {
    std::uint16_t oldPointer;
    std::uint16_t newPointer;
  };
  const Case cases[] = {{5, 2}, {0, 0}, {8, 8}, {1, 0}, {3, 1}, {2, 1},
                        {7, 3}, {5, 2}, {6, 3}, {4, 1}, {0, 0}};
  MailTable table;
  for (const Case& c : cases) {
    MailPointerEntry entry;
    entry.pointer = c.oldPointer;
    entry.userNumber = static_cast<std::uint16_t>(table.entries.size() + 1);
    table.entries.push_back(entry);
  }

  sortMailTableByPointer(table);
  std::uint16_t lastKeptNumber = 0;
  for (std::uint16_t i = 1; i <= 7; ++i) {
    if (kept[i - 1]) ++lastKeptNumber;
    renumberPointers(table, i, lastKeptNumber);
  }

  sortMailTableByUserNumber(table);
  for (std::size_t i = 0; i < std::size(cases); ++i) {
    EXPECT_EQ(table.entries[i].pointer, cases[i].newPointer)
        << "old pointer " << cases[i].oldPointer;
  }
}

}  // namespace
}  // namespace voziza
