// The checks before change of a list pack: everything that would stop its
// loop half way and that names, sizes and counts show in advance. Each check
// gives its refusal as a value (Stop::refused, pack/stop.h): one console line
// that names the file and the reason, exit code 1, and no file changed. In
// the order the plan makes them (list_pack_plan.h):
//  - the list file does not exist (or is a directory);
//  - ZPOLD.DAT exists: it may hold the only copy of a list;
//  - the list file has a twin in other letter case (twin_names.h), which the
//    new list would be written into;
//  - the list is too short for its count, its count is above 32,767, or the
//    list is shorter than its count of records says;
//  - for a list of bases: a data file that the loop would move or erase
//    does not exist (or is a directory), or a rename target exists. The
//    loop is played over the names, so a target that the renumbering itself
//    frees earlier in the loop counts as free.
// They only read: the list is read through an open read-only file, the base
// files only looked up.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "pack/list/list_loop.h"
#include "pack/stop.h"
#include "platform/file_system.h"
#include "store/record_file.h"

namespace voziza {

// The list file as the data directory shows it: a file.
std::optional<Stop> checkListEntry(std::string_view listName, EntryKind list);
// ZPOLD.DAT as the data directory shows it: absent.
std::optional<Stop> checkNoOldList(EntryKind oldList);

// The count of a list whose records can be read whole, or the refusal.
struct ListCount {
  std::uint16_t count = 0;
  std::optional<Stop> stop;
};
ListCount checkListCount(const ListDescription& list, RecordFile& file);

// Plays the loop's base steps over `entries`, the names of the data
// directory (`dataDirectory` ends in "\"), looking up each file a step moves
// or erases.
std::optional<Stop> checkBaseSteps(FileSystem& files, const std::string& dataDirectory,
                                   const std::vector<std::string>& entries,
                                   const ListDescription& list, const ListLoop& loop);

}  // namespace voziza
