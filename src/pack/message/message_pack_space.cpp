/*
 * Works out how many bytes packing one message base needs, once as the plain sum of file lengths
 * and once by disk blocks, and turns a shortage into a stop. The room test takes the measured
 * figures, builds both amounts and compares the larger with the free space.
 */
#include "pack/message/message_pack_space.h"

#include "pack/space_needed.h"
#include "store/board_files.h"
#include "store/mail_index.h"
#include "store/message_files.h"

namespace voziza {

std::int64_t messagePackSpaceNeeded(std::uint64_t headerBytes, std::uint64_t textBytes,
                                    std::uint16_t userCount) {
  return static_cast<std::int64_t>(textBytes + headerBytes + mailIndexLength(userCount));
}

std::int64_t messagePackRoom(std::uint16_t headerCount, std::uint64_t keptTextBytes,
                             std::uint16_t userCount, std::int64_t blockSize) {
  // Each length goes through bytesOnDisk by itself, not as one sum, because every file takes
  // blocks of its own.
  return bytesOnDisk(recordFileLengthWithHeader(headerCount, kMessageHeaderSize), blockSize) +
         bytesOnDisk(keptTextBytes, blockSize) +
         bytesOnDisk(mailIndexLength(userCount), blockSize) + journalAndDirectoryRoom(blockSize);
}

std::int64_t MessagePackFigures::boardFigure() const {
  return messagePackSpaceNeeded(headerBytes, textBytes, userCount);
}

SpaceNeeded MessagePackFigures::spaceNeeded(std::int64_t blockSize) const {
  return SpaceNeeded{boardFigure(),
                     messagePackRoom(headerCount, keptTextBytes, userCount, blockSize)};
}

Stop messagePackSpaceStop(std::int64_t bytesNeeded) {
  return Stop::notEnoughSpace(bytesNeeded, "this message base");
}

std::optional<Stop> messagePackRoomStop(const MessagePackFigures& figures,
                                        const DataDirectoryDisk& disk) {
  // Without a block size, 1 stands in so that the stop can still name a figure; the next line then
  // refuses room whatever the free space.
  const SpaceNeeded needed = figures.spaceNeeded(disk.blockSize.value_or(1));
  if (disk.blockSize && disk.freeSpace >= needed.larger()) return std::nullopt;
  return messagePackSpaceStop(needed.larger());
}

}  // namespace voziza
