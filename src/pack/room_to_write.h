// The free-space test that U, M and F make before they write their journal:
// the free space against what the pack will write, each new file and the
// journal in whole blocks of the disk (space_needed.h), and against the
// board's own figure. A pack that passes it does not run out of space half
// way; one that does not takes the board's disk-space stop, with nothing
// written, not even the journal. Each pack measures its own figures (the
// *_pack_space.h beside it).
//
// The figures come from the files' sizes and counts as they are before the
// pack. When a file that they need is missing, or too short or too damaged
// for its counts (a message text range outside ZPMSG.n, say), the test is
// left to the pack's own steps after the journal, which stop on that file as
// the board's packer does: the board's missing-file stop keeps its journal.
#pragma once

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <string_view>

#include "pack/pack_context.h"
#include "pack/stop.h"

namespace voziza {

struct SpaceNeeded {
  std::int64_t boardFigure = 0;  // the board's own (userPackSpaceNeeded and the like)
  std::int64_t room = 0;         // what is written, in whole blocks (userPackRoom and the like)
  std::int64_t larger() const { return std::max(boardFigure, room); }
};

// A record file's size and count, for the figures.
struct CountedFile {
  std::uint64_t bytes = 0;
  std::uint16_t count = 0;
};
// The size and count of the data file `name`, when it is a file long enough
// for the records its count claims; nothing otherwise. A file that cannot
// be read ends the run with a RuntimeError.
std::optional<CountedFile> countedDataFile(PackContext& context, const std::string& name,
                                           std::size_t recordSize);
// The same in the data directory `dataDirectory` of `files`, for a plan
// that reads no settings.
std::optional<CountedFile> countedDataFile(FileSystem& files, const std::string& dataDirectory,
                                           const std::string& name, std::size_t recordSize);

// The free space of the file system that holds the data directory, or -1
// when it cannot be measured (which no pack survives).
std::int64_t dataDirectoryFreeSpace(PackContext& context);
std::int64_t dataDirectoryFreeSpace(FileSystem& files, const std::string& dataDirectory);

// The block size of the data directory's file system, or nothing when it
// cannot be measured.
std::optional<std::int64_t> dataDirectoryBlockSize(PackContext& context);
std::optional<std::int64_t> dataDirectoryBlockSize(FileSystem& files,
                                                   const std::string& dataDirectory);

// Measures (`measure` with the block size) and stops the pack for disk
// space (Stop::notEnoughSpace with the larger figure, for `what`) when the
// free space is less than either figure, or when the free space or the block
// size cannot be measured. Returns when there is room, or when the figures
// cannot be had.
void checkRoomToWrite(PackContext& context, std::string_view what,
                      const std::function<std::optional<SpaceNeeded>(std::int64_t)>& measure);
// The same test for a plan: the stop as a value, or nothing when there is
// room or the figures cannot be had.
std::optional<Stop> roomToWriteStop(
    FileSystem& files, const std::string& dataDirectory, std::string_view what,
    const std::function<std::optional<SpaceNeeded>(std::int64_t)>& measure);

}  // namespace voziza
