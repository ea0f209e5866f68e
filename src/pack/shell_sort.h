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
//
// Each swap of the board's loop moves the same entry one gap down; the loop
// here lifts that entry out once, moves the entries it passes one gap up,
// and puts it down where the swaps would leave it. The comparisons are the
// same, in the same order, and so is the result.
template <typename Entry, typename OutOfOrder>
void shellSort(std::vector<Entry>& entries, OutOfOrder outOfOrder) {
  const std::size_t count = entries.size();
  for (std::size_t gap = count / 2; gap > 0; gap /= 2) {
    for (std::size_t i = gap; i < count; ++i) {
      if (!outOfOrder(entries[i - gap], entries[i])) continue;
      Entry moving = std::move(entries[i]);
      std::size_t j = i;
      do {
        entries[j] = std::move(entries[j - gap]);
        j -= gap;
      } while (j >= gap && outOfOrder(entries[j - gap], moving));
      entries[j] = std::move(moving);
    }
  }
}

}  // namespace voziza
