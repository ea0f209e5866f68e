// The kept-user table of the user base packer: one entry per user that
// survives, holding only the upper-cased name and the user's record number in
// the backup, so that a base of any size packs in little memory. Full records
// are read again from the backup by record number when the new file is
// written.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "pack/sort_name.h"

namespace voziza {

struct KeptUser {
  SortName name;               // upper-cased, up to 20 characters
  std::uint16_t recordNumber;  // in the backup USER.REP
};

using KeptUserTable = std::vector<KeptUser>;

// Sorts ascending by name with the packers' one Shell sort. Names compare
// byte by byte as unsigned values, a prefix before the longer name; equal
// names end where the sort leaves them, which the board sees as the order of
// its users.
void sortKeptUsers(KeptUserTable& table);

// The letter index of record 0, for a sorted table: slot k (k = 0 for "A" to
// 25 for "Z") holds the first record number whose name begins with that
// letter or a later byte; letters after the last user's initial hold the last
// record number; an empty table holds 1 in every slot.
std::array<std::uint16_t, 26> letterIndex(const KeptUserTable& table);

}  // namespace voziza
