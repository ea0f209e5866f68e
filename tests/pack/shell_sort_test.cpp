#include "pack/shell_sort.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <random>
#include <string>
#include <utility>
#include <vector>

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

// The board's own loop, a swap at every step: the sort must leave every
// table, equal keys and all, as this leaves it.
void boardShellSort(std::vector<Entry>& entries) {
  const auto count = static_cast<std::int64_t>(entries.size());
  for (std::int64_t gap = count / 2; gap > 0; gap /= 2) {
    for (std::int64_t i = gap + 1; i <= count; ++i) {
      for (std::int64_t j = i - gap; j > 0; j -= gap) {
        Entry& earlier = entries[static_cast<std::size_t>(j - 1)];
        Entry& later = entries[static_cast<std::size_t>(j - 1 + gap)];
        if (!(earlier.first > later.first)) break;
        std::swap(earlier, later);
      }
    }
  }
}

TEST(ShellSortTest, EveryTableEndsAsTheBoardsSwapsLeaveIt) {
  std::mt19937 random(7);
  for (std::size_t size : {2u, 3u, 7u, 64u, 100u, 1000u, 4097u}) {
    for (int keys : {1, 2, 5, 50, 100000}) {
      std::vector<Entry> entries;
      for (std::size_t i = 0; i < size; ++i)
        entries.emplace_back(std::to_string(random() % static_cast<unsigned>(keys)),
                             static_cast<int>(i));
      std::vector<Entry> expected = entries;
      boardShellSort(expected);
      ASSERT_EQ(sorted(entries), expected) << size << " entries, " << keys << " keys";
    }
  }
}

TEST(ShellSortTest, EmptyAndSingleTablesStayAsTheyAre) {
  EXPECT_TRUE(sorted({}).empty());
  EXPECT_EQ(sorted({{"Z", 1}}), (std::vector<Entry>{{"Z", 1}}));
}

}  // namespace
}  // namespace voziza
