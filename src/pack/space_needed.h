// What the packs' files take on a disk, for the room each pack asks the data
// directory's file system for before it renames anything (the *_pack_space.h
// of each pack). The read-only planner of voziza-check asks there too.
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

// The bytes a file of `bytes` bytes takes on a disk of `blockSize`-byte
// blocks: its data in whole blocks and, past its first twelve blocks, the
// blocks that file systems which map a file block by block spend on the map
// (with B the 4-byte block numbers a block holds: one for every B data
// blocks, one for every B x B, and three for the levels above them). An
// empty file takes none; a disk whose blocks hold no block numbers (one that
// counts bytes) keeps no map.
std::int64_t bytesOnDisk(std::uint64_t bytes, std::int64_t blockSize);

// What every pack's room counts beside its new files: the journal, and a
// block for the directory, which may need one more for the names the pack
// adds (its backups, its new files and the journal).
std::int64_t journalAndDirectoryRoom(std::int64_t blockSize);

}  // namespace voziza
