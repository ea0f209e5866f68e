// How far the loop of an interrupted list pack got over the base data files.
//
// The loop of packList moves the data files of every live base that gets a
// lower number and erases those of every deleted base, one file at a time,
// in an order that the old list alone fixes. Each step removes a name or
// moves one to a lower number, so the names on disk after j steps differ
// for every j: the names tell how many steps were done.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "pack/list/list_pack.h"
#include "repair/data_directory.h"
#include "store/record_file.h"

namespace voziza::repair {

struct BaseFileStep {
  bool erase = false;  // else a rename
  std::string name;    // ZPFILES.3
  std::string target;  // ZPFILES.2, for a rename
};

// The old list as the pack reads it.
struct OldList {
  std::uint16_t count = 0;     // records in ZPOLD.DAT
  std::uint16_t newCount = 0;  // of them live
  std::vector<BaseFileStep> steps;
};

// Reads the list's records 1 to `count` and plays the loop over the names.
OldList readOldList(RecordFile& oldList, const ListDescription& list, std::uint16_t count);

// The number of steps after which the names on disk are as they are, or
// nothing when no number of steps leaves them so.
std::optional<std::size_t> stepsDone(DataDirectory& directory,
                                     const std::vector<BaseFileStep>& steps);

}  // namespace voziza::repair
