// The room each pack asks the data directory's file system for before it
// renames anything: it stops when the free space is less than this. The
// read-only planner of voziza-check asks here too.
//
// Two figures each. The board's own (the *SpaceNeeded functions) counts
// bytes, and some of the old files at that; a disk gives room in whole
// blocks, so a pack that passes it can still run out of space half way. The
// room (the *PackRoom functions) is what the pack will write: every new file
// and the journal, each in whole blocks of the disk, and a block for the new
// names in the directory. It is an upper bound: never less than the pack
// writes.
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

// The bytes a file of `bytes` bytes takes on a disk of `blockSize`-byte
// blocks: its data in whole blocks and, past its first twelve blocks, the
// blocks that file systems which map a file block by block spend on the map
// (with B the 4-byte block numbers a block holds: one for every B data
// blocks, one for every B x B, and three for the levels above them). An
// empty file takes none; a disk whose blocks hold no block numbers (one that
// counts bytes) keeps no map.
std::int64_t bytesOnDisk(std::uint64_t bytes, std::int64_t blockSize);

// The new ZPUSER.DAT and a new mail index per message base, each for all
// `userCount` users of the old file (the pack keeps no more), and the journal.
std::int64_t userPackRoom(std::uint16_t userCount, std::uint16_t messageBases,
                          std::int64_t blockSize);

// The new header file for all `headerCount` messages of the old one, the new
// text file holding `keptTextBytes`, the new mail index for `userCount`
// users, and the journal.
std::int64_t messagePackRoom(std::uint16_t headerCount, std::uint64_t keptTextBytes,
                             std::uint16_t userCount, std::int64_t blockSize);

// The new ZPFILES.n for all `entryCount` entries of the old one, and the journal.
std::int64_t filePackRoom(std::uint16_t entryCount, std::int64_t blockSize);

}  // namespace voziza
