/*
 * Checks that sortFileEntries gives the same sequence of entry numbers as shellSort run on the
 * same texts. Both sides number the keys from 1 and are compared forward and in reverse. The fixed
 * seed keeps the names the same from run to run.
 */
#include "pack/file/file_entry_order.h"

#include <gtest/gtest.h>

#include <random>
#include <string>
#include <vector>

#include "pack/shell_sort.h"
#include "pack/sort_name.h"

namespace voziza {
namespace {

// The board's Shell sort on the keys as texts, entry by entry.
std::vector<std::uint16_t> shellSorted(const std::vector<std::string>& keys, bool reverse) {
  std::vector<std::pair<SortName, std::uint16_t>> entries;
  for (std::size_t i = 0; i < keys.size(); ++i)
    entries.emplace_back(SortName(keys[i]), static_cast<std::uint16_t>(i + 1));
  shellSort(entries, [reverse](const auto& earlier, const auto& later) {
    const int order = earlier.first.compare(later.first);
    // Equal keys compare as 0 and so are false both ways; a reverse sort is therefore not the
    // forward result read backwards.
    return reverse ? order < 0 : order > 0;
  });
  std::vector<std::uint16_t> order;
  for (const auto& entry : entries)
    order.push_back(entry.second);
  return order;
}

TEST(FileEntryOrderTest, IsTheShellSortsOrderWithAndWithoutEqualKeys) {
  // Distinct keys may be sorted any way; equal ones must end where the
  // Shell sort's steps leave them.
  struct Case {
    const char* what;
    std::size_t count;
    int distinctNames;  // 0: every name its own
  };
  const Case cases[] = {
      {"distinct names", 5000, 0},
      {"many equal names", 5000, 40},
      {"one pair of equal names among distinct ones", 5000, -1},
      {"a single entry", 1, 0},
  };
  std::mt19937 random(17);
  for (const Case& c : cases) {
    std::vector<std::string> keys;
    for (std::size_t i = 0; i < c.count; ++i) {
      const unsigned number =
          c.distinctNames > 0 ? random() % static_cast<unsigned>(c.distinctNames) : random();
      // The extension depends on the number alone, so equal numbers give equal keys; 0x81 brings
      // in a byte above 127.
      keys.push_back("F" + std::to_string(number) + (number % 3 == 0 ? ".ZIP" : ".a\x81"));
    }
    // Entries 18 and 4001 become the tie, so a row with a negative value needs more than 4000
    // keys.
    if (c.distinctNames < 0) keys[4000] = keys[17];
    for (bool reverse : {false, true}) {
      std::vector<FileEntryKey> entries;
      for (std::size_t i = 0; i < keys.size(); ++i)
        entries.emplace_back(keys[i], static_cast<std::uint16_t>(i + 1));
      EXPECT_EQ(sortFileEntries(entries, reverse), shellSorted(keys, reverse))
          << c.what << (reverse ? ", reverse" : "");
    }
  }
}

}  // namespace
}  // namespace voziza
