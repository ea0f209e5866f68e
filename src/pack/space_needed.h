// The room each pack asks the data directory's file system for before it
// renames anything: it stops when the free space is less than this. The
// read-only planner of voziza-check asks here too.
#pragma once

#include <cstdint>

namespace voziza {

// A second copy of the user file and one mail index of N + 1 entries per
// message base, as the board computes it in signed 32 bits; the limits
// checked before the first change keep it far from overflowing.
std::int64_t userPackSpaceNeeded(std::uint16_t userCount, std::uint16_t messageBases);

// The new header and text files and a mail index for every user. Counted in
// 64 bits: a sum cut to 32 could come out negative and pass.
std::int64_t messagePackSpaceNeeded(std::uint64_t headerBytes, std::uint64_t textBytes,
                                    std::uint16_t userCount);

// The new ZPFILES.n takes at most as much room as the old one. The size is
// compared as a signed 32-bit number, as the board compares it.
std::int64_t filePackSpaceNeeded(std::uint64_t entryFileBytes);

}  // namespace voziza
