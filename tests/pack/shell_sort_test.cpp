#include "pack/shell_sort.h"

#include <gtest/gtest.h>

#include <string>
#include <utility>

namespace voziza {
namespace {

using Entry = std::pair<std::string, int>;  // key, position read

std::vector<Entry> sorted(std::vector<Entry> entries) {
  shellSort(entries, [](const Entry& a, const Entry& b) { return a.first > b.first; });
  return entries;
}

TEST(ShellSortTest, SortsAscendingByKey) {
  auto result = sorted({{"D", 1}, {"B", 2}, {"E", 3}, {"A", 4}, {"C", 5}});
  std::string keys;
  for (const Entry& e : result)
    keys += e.first;
  EXPECT_EQ(keys, "ABCDE");
}

TEST(ShellSortTest, EqualKeysEndWhereTheHalvingGapsLeaveThem) {
  // Two or three entries: only gap 1, an insertion sort that keeps equal keys in order.
  EXPECT_EQ(sorted({{"A", 1}, {"A", 2}, {"A", 3}}),
            (std::vector<Entry>{{"A", 1}, {"A", 2}, {"A", 3}}));
  // [B1 B2 A3 A4]: gap 2 gives [A3 A4 B1 B2], which gap 1 leaves.
  EXPECT_EQ(sorted({{"B", 1}, {"B", 2}, {"A", 3}, {"A", 4}}),
            (std::vector<Entry>{{"A", 3}, {"A", 4}, {"B", 1}, {"B", 2}}));
  // [A1 C2 A3 B4 A5]: gap 2 sorts positions 1,3,5 and 2,4 -> [A1 B4 A3 C2 A5];
  // gap 1 then moves A3 before B4 and A5 before C2 and B4: [A1 A3 A5 B4 C2].
  EXPECT_EQ(sorted({{"A", 1}, {"C", 2}, {"A", 3}, {"B", 4}, {"A", 5}}),
            (std::vector<Entry>{{"A", 1}, {"A", 3}, {"A", 5}, {"B", 4}, {"C", 2}}));
  // Equal keys do change their order: [A1 A2 B3 A4 A5]: gap 2 swaps B3 and A5,
  // giving [A1 A2 A5 A4 B3], which gap 1 leaves.
  EXPECT_EQ(sorted({{"A", 1}, {"A", 2}, {"B", 3}, {"A", 4}, {"A", 5}}),
            (std::vector<Entry>{{"A", 1}, {"A", 2}, {"A", 5}, {"A", 4}, {"B", 3}}));
}

TEST(ShellSortTest, EmptyAndSingleTablesStayAsTheyAre) {
  EXPECT_TRUE(sorted({}).empty());
  EXPECT_EQ(sorted({{"Z", 1}}), (std::vector<Entry>{{"Z", 1}}));
}

}  // namespace
}  // namespace voziza
