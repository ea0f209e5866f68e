/*
 * Turns a user count and a number of message bases into two figures: the board's own 32-bit sum of
 * record sizes, and the room the new files take in disk blocks.
 */
#include "pack/user/user_pack_space.h"

#include "pack/space_needed.h"
#include "store/board_files.h"
#include "store/mail_index.h"
#include "store/user_file.h"

namespace voziza {

std::int64_t userPackSpaceNeeded(std::uint16_t userCount, std::uint16_t messageBases) {
  const std::uint32_t records = std::uint32_t{userCount} + 1;
  // Unsigned sums wrap modulo 2^32, and the cast below reads the result as signed, so 2^31 comes
  // out negative. For 9 users and 2 bases the sum is 10 user records and 20 index slots.
  const std::uint32_t bytes =
      records * static_cast<std::uint32_t>(kUserRecordSize) +
      std::uint32_t{messageBases} * records * static_cast<std::uint32_t>(kMailIndexSlotSize);
  return static_cast<std::int32_t>(bytes);
}

std::int64_t userPackRoom(std::uint16_t userCount, std::uint16_t messageBases,
                          std::int64_t blockSize) {
  // One index is measured alone and then multiplied, as separate files share no block.
  return bytesOnDisk(recordFileLengthWithHeader(userCount, kUserRecordSize), blockSize) +
         messageBases * bytesOnDisk(mailIndexLength(userCount), blockSize) +
         journalAndDirectoryRoom(blockSize);
}

std::optional<SpaceNeeded> userPackSpace(FileSystem& files, const std::string& dataDirectory,
                                         std::uint16_t messageBases, std::int64_t blockSize) {
  const std::optional<CountedFile> users =
      countedDataFile(files, dataDirectory, kUserFileName, kUserRecordSize);
  if (!users) return std::nullopt;
  return SpaceNeeded{userPackSpaceNeeded(users->count, messageBases),
                     userPackRoom(users->count, messageBases, blockSize)};
}

}  // namespace voziza
