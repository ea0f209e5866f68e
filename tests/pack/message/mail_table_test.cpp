#include "pack/message/mail_table.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "pack/message/new_mail_count.h"

namespace voziza {
namespace {

MailTable tableOf(const std::vector<std::pair<std::string, std::uint16_t>>& namesAndPointers) {
  MailTable table;
  std::uint16_t userNumber = 0;
  for (const auto& [name, pointer] : namesAndPointers) {
    MailPointerEntry entry;
    entry.setName(name);
    entry.pointer = pointer;
    entry.userNumber = ++userNumber;
    table.entries.push_back(entry);
  }
  return table;
}

std::vector<std::uint16_t> userNumbers(const MailTable& table) {
  std::vector<std::uint16_t> numbers;
  for (const MailPointerEntry& entry : table.entries)
    numbers.push_back(entry.userNumber);
  return numbers;
}

TEST(MailTableTest, EqualNamesGetTheirMailWhereTheShellSortLeavesThem) {
  // Gap 2 swaps BOB3 with ANN5, gap 1 leaves the rest: ANN1 ANN2 ANN5 ANN4
  // BOB3, where a stable sort would keep ANN4 before ANN5. The search meets
  // the middle entry first, so user 5 gets the mail.
  MailTable table = tableOf({{"ANN", 0}, {"ANN", 0}, {"BOB", 0}, {"ANN", 0}, {"ANN", 0}});
  sortMailTableByName(table);
  EXPECT_EQ(userNumbers(table), (std::vector<std::uint16_t>{1, 2, 5, 4, 3}));
  ASSERT_NE(findMailEntry(table, "ANN"), nullptr);
  EXPECT_EQ(findMailEntry(table, "ANN")->userNumber, 5);
}

TEST(MailTableTest, NamesCompareAsUnsignedBytesAndExactly) {
  MailTable table = tableOf({{"ANNA", 0}, {"\x80LF", 0}, {"ANN", 0}, {"", 0}, {"ZOE", 0}});
  sortMailTableByName(table);
  // A name that is the start of a longer one sorts first; byte 128 after Z.
  EXPECT_EQ(userNumbers(table), (std::vector<std::uint16_t>{4, 3, 1, 5, 2}));
  for (const char* name : {"ANN", "ANNA", "ZOE", "\x80LF"}) {
    ASSERT_NE(findMailEntry(table, name), nullptr) << name;
    EXPECT_EQ(findMailEntry(table, name)->name(), name);
  }
  for (const char* name : {"ANN ", "ANNAB", "AN", "Zoe"})
    EXPECT_EQ(findMailEntry(table, name), nullptr) << name;
}

}  // namespace
}  // namespace voziza
