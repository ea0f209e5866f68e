// The room a user base pack asks for (space_needed.h, room_to_write.h).
#pragma once

#include <cstdint>
#include <optional>
#include <string>

#include "pack/room_to_write.h"
#include "platform/file_system.h"

namespace voziza {

// A second copy of the user file and one mail index of N + 1 entries per
// message base, as the board computes it in signed 32 bits; the limits
// checked before the first change keep it far from overflowing.
std::int64_t userPackSpaceNeeded(std::uint16_t userCount, std::uint16_t messageBases);

// The new ZPUSER.DAT and a new mail index per message base, each for all
// `userCount` users of the old file (the pack keeps no more), and the journal.
std::int64_t userPackRoom(std::uint16_t userCount, std::uint16_t messageBases,
                          std::int64_t blockSize);

// Both figures of the board in `dataDirectory` as it is, on a disk of
// `blockSize`-byte blocks, or nothing when ZPUSER.DAT is missing or too
// short to tell.
std::optional<SpaceNeeded> userPackSpace(FileSystem& files, const std::string& dataDirectory,
                                         std::uint16_t messageBases, std::int64_t blockSize);

}  // namespace voziza
