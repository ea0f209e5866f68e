// The one algorithm behind the four list packers (commands B, D, K and L).
//
// The list file becomes ZPOLD.DAT; a new list under the list's own name gets
// the live records in their old order, renumbered 1, 2, 3 ..., and its count
// in bytes 0-1 after the records (only those two bytes of record 0 are
// written, so an empty result is a 2-byte file); ZPOLD.DAT is erased last.
// For the lists of bases, a live base that moves down to a lower number takes
// its data files with it (renamed word.i to word.newCount, word by word), and
// the data files of a deleted base are erased; a base that keeps its number
// is not touched.
//
// Nothing is changed before every condition that would stop the loop half
// way has been checked (list_pack_check.h): a stop there would leave the
// only copy of the old list in ZPOLD.DAT, a list without a valid count and
// some base files renumbered. A failure after the checks is a fatal error;
// once the list is ZPOLD.DAT, its report advises the repair program, which
// finishes or undoes the pack (Settings::oldListKept). The new list gets the
// old one's owner. The list packers write no repair journal, take no other
// backup, check no free space and draw nothing.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string_view>
#include <vector>

#include "pack/pack_context.h"
#include "store/board_files.h"
#include "store/record_file.h"

namespace voziza {

// What makes one list pack differ from another.
struct ListDescription {
  std::string_view fileName;  // "ZPFBASE.DAT"
  std::size_t recordSize;
  // Reads record i of the list: whether it is live (not marked deleted).
  bool (*isLive)(RecordFile& list, std::uint64_t i);
  // Reads record i of the list and, when it is live, puts the bytes that the
  // new list holds for it into `record` (every field carried over through
  // the list's own read and write): whether it was live.
  bool (*rewriteIfLive)(RecordFile& list, std::uint64_t i, RecordBuffer& record);
  // What one item of the list is called in messages ("file base").
  std::string_view itemKind;
  // The data files of each listed base, by their word ("ZPFILES" for
  // ZPFILES.n), moved or erased in this order; none for bulletins and doors.
  std::vector<std::string_view> baseFileWords;
};

void packList(PackContext& context, const ListDescription& list);

}  // namespace voziza
