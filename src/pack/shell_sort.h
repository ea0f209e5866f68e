// The one sort of the packers: a Shell sort whose gap starts at the count
// div 2 and is halved down to 0, with an insertion pass per gap that swaps
// while the earlier entry is out of order with the later one.
//
// Its exact steps are part of the packers' results: entries with equal keys
// are never swapped directly, but the sort does not keep their order, and
// the order it leaves them in is what the board sees.
#pragma once

#include <cstdint>
#include <utility>
#include <vector>

namespace voziza {

// `outOfOrder(a, b)` is true when a, standing before b, must be swapped with it.
template <typename Entry, typename OutOfOrder>
void shellSort(std::vector<Entry>& entries, OutOfOrder outOfOrder) {
  const std::int64_t count = static_cast<std::int64_t>(entries.size());
  // Positions are 1-based as in the board's own tables: entry k is entries[k - 1].
  for (std::int64_t gap = count / 2; gap > 0; gap /= 2) {
    for (std::int64_t i = gap + 1; i <= count; ++i) {
      for (std::int64_t j = i - gap; j > 0; j -= gap) {
        Entry& earlier = entries[static_cast<std::size_t>(j - 1)];
        Entry& later = entries[static_cast<std::size_t>(j - 1 + gap)];
        if (!outOfOrder(earlier, later)) break;
        std::swap(earlier, later);
      }
    }
  }
}

}  // namespace voziza
