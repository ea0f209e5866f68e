// How far the loop of an interrupted list pack got over the base data files.
//
// The loop (pack/list/list_loop.h) moves the data files of every live base
// that gets a lower number and erases those of every deleted base, one file
// at a time, in an order that the old list alone fixes. Each operation
// removes a name or moves one to a lower number, so the names on disk after
// j operations differ for every j: the names tell how many were done.
#pragma once

#include <cstddef>
#include <optional>
#include <vector>

#include "pack/list/list_loop.h"
#include "repair/data_directory.h"

namespace voziza::repair {

// The number of the loop's file operations after which the names on disk
// are as they are, or nothing when no number of them leaves them so.
std::optional<std::size_t> operationsDone(DataDirectory& directory,
                                          const std::vector<BaseFileOperation>& operations);

}  // namespace voziza::repair
