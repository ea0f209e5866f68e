#include "pack/user/kept_users.h"

#include "pack/shell_sort.h"

namespace voziza {
namespace {

// An empty name has no first character; it counts as below every letter,
// which is where the sort puts it.
std::uint8_t firstCharacter(const KeptUser& user) {
  return user.name.at(0);
}

}  // namespace

void sortKeptUsers(KeptUserTable& table) {
  shellSort(table, [](const KeptUser& earlier, const KeptUser& later) {
    return earlier.name.compare(later.name) > 0;
  });
}

std::array<std::uint16_t, 26> letterIndex(const KeptUserTable& table) {
  std::array<std::uint16_t, 26> slots;
  slots.fill(1);
  const std::size_t count = table.size();
  if (count == 0) return slots;
  // p walks the table once, 1-based as the record numbers it becomes.
  std::size_t p = 1;
  auto initialAt = [&](std::size_t position) { return firstCharacter(table[position - 1]); };
  for (std::size_t k = 0; k < 26; ++k) {
    const auto letter = static_cast<std::uint8_t>('A' + k);
    if (initialAt(p) < letter) {
      do {
        if (p < count) ++p;
      } while (initialAt(p) < letter && p != count);
    }
    slots[k] = static_cast<std::uint16_t>(p);
  }
  return slots;
}

}  // namespace voziza
