// The room a message base pack asks for (space_needed.h, room_to_write.h).
#pragma once

#include <cstdint>
#include <optional>

#include "pack/pack_context.h"
#include "pack/room_to_write.h"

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

// Both figures of base `baseNumber` as it is, the messages judged on
// `today`, on a disk of `blockSize`-byte blocks; nothing when a file they
// need is missing, too short, or holds a text range the pack would refuse.
std::optional<SpaceNeeded> messagePackSpace(PackContext& context, std::uint16_t baseNumber,
                                            std::uint16_t today, std::int64_t blockSize);

}  // namespace voziza
