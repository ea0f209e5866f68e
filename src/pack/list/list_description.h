// What makes one of the board's four lists differ from another, for the one
// loop of the list packs (list_loop.h): its file, its records and their
// deletion test, and the data files of the bases it lists.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string_view>
#include <vector>

#include "store/record_file.h"

namespace voziza {

struct ListDescription {
  std::string_view fileName;  // "ZPFBASE.DAT"
  std::size_t recordSize;
  // Reads record i of the list: whether it is live (not marked deleted).
  bool (*isLive)(RecordFile& list, std::uint64_t i);
  // Reads record i of the list and puts the bytes that a new list holds for
  // it into the first recordSize bytes of `record` (the rest is left as it
  // was): every field carried over through the list's own read and write, so
  // the bytes after the first NUL of a text field come out as NUL bytes.
  void (*rewrite)(RecordFile& list, std::uint64_t i, RecordBuffer& record);
  // What one item of the list is called in messages ("file base").
  std::string_view itemKind;
  // The data files of each listed base, by their word ("ZPFILES" for
  // ZPFILES.n), moved or erased in this order; none for bulletins and doors.
  std::vector<std::string_view> baseFileWords;

  bool listsBases() const { return !baseFileWords.empty(); }
};

// The four lists: ZPBLTS.DAT, ZPDOORS.DAT, ZPFBASE.DAT (whose bases keep
// their entries in ZPFILES.n) and ZPMBASE.DAT (ZPHEADER.n, ZPMSG.n and
// ZPINDEX.n, in that order).
const ListDescription& bulletinList();
const ListDescription& doorList();
const ListDescription& fileBaseList();
const ListDescription& messageBaseList();

}  // namespace voziza
