// The room a file base pack asks for (space_needed.h, room_to_write.h).
#pragma once

#include <cstdint>

namespace voziza {

// What the disk-space stop of a file base pack names: "space to compress
// this file base!".
inline constexpr const char* kFilePackSpaceWhat = "this file base";

// The new ZPFILES.n takes at most as much room as the old one. The size is
// compared as a signed 32-bit number, as the board compares it.
std::int64_t filePackSpaceNeeded(std::uint64_t entryFileBytes);

// The new ZPFILES.n for all `entryCount` entries of the old one, and the journal.
std::int64_t filePackRoom(std::uint16_t entryCount, std::int64_t blockSize);

}  // namespace voziza
