// The integrity check of the board's four lists (ZPFBASE.DAT, ZPMBASE.DAT,
// ZPBLTS.DAT, ZPDOORS.DAT), read through the list packs' own descriptions
// and loop.
#pragma once

#include <cstdint>
#include <optional>
#include <vector>

#include "check/data_directory.h"
#include "check/findings.h"
#include "pack/list/list_description.h"
#include "pack/list/list_loop.h"

namespace voziza {

struct ListState {
  std::optional<std::uint16_t> count;  // when the count could be read
  bool readable = false;               // every record can be read
  ListLoop loop;                       // the list pack's loop, when readable
};

// Checks one list as its list pack (letter B, D, K or L) reads it. For the
// lists of bases, start-up reads the count and a count above 999 is refused
// by every pack of all bases. A board may do without bulletins or doors: a
// missing bulletin or door list is a note, since only its own pack refuses.
ListState checkList(DataDirectory& data, Findings& findings, const ListDescription& list,
                    char packLetter);

// Which bases the list pack must touch: deleted ones it erases, live ones
// that move down to a lower number it renames. touched[i - 1] for base i;
// erased[i - 1] tells which of the two.
struct ListPackTouches {
  std::vector<bool> touched;
  std::vector<bool> erased;
};
ListPackTouches listPackTouches(const ListState& list);

}  // namespace voziza
