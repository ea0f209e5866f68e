// The room a message base pack asks for (space_needed.h, room_to_write.h).
#pragma once

#include <cstdint>
#include <optional>

#include "pack/room_to_write.h"
#include "pack/stop.h"

namespace voziza {

// The new header and text files and a mail index for every user. Counted in
// 64 bits: a sum cut to 32 could come out negative and pass.
std::int64_t messagePackSpaceNeeded(std::uint64_t headerBytes, std::uint64_t textBytes,
                                    std::uint16_t userCount);

// The new header file for all `headerCount` messages of the old one, the new
// text file holding `keptTextBytes`, the new mail index for `userCount`
// users, and the journal.
std::int64_t messagePackRoom(std::uint16_t headerCount, std::uint64_t keptTextBytes,
                             std::uint16_t userCount, std::int64_t blockSize);

// What both figures of a base are made of, as the plan measured its files.
struct MessagePackFigures {
  std::uint64_t headerBytes = 0;  // ZPHEADER.n
  std::uint16_t headerCount = 0;
  std::uint64_t textBytes = 0;      // ZPMSG.n
  std::uint64_t keptTextBytes = 0;  // the texts the pack copies
  std::uint16_t userCount = 0;      // the record count of ZPUSER.DAT

  // The board's own figure (messagePackSpaceNeeded).
  std::int64_t boardFigure() const;
  // Both figures on a disk of `blockSize`-byte blocks.
  SpaceNeeded spaceNeeded(std::int64_t blockSize) const;
};

// The data directory's disk, as measured before a pack's journal.
struct DataDirectoryDisk {
  std::optional<std::int64_t> blockSize;  // nothing when it cannot be measured
  std::int64_t freeSpace = -1;            // -1 when it cannot be measured
};

// The board's disk-space stop of a message base pack that needs
// `bytesNeeded` bytes.
Stop messagePackSpaceStop(std::int64_t bytesNeeded);

// The test before the journal: the disk-space stop, for the larger figure,
// when the free space is less than either figure or the block size cannot
// be measured; nothing when there is room.
std::optional<Stop> messagePackRoomStop(const MessagePackFigures& figures,
                                        const DataDirectoryDisk& disk);

}  // namespace voziza
