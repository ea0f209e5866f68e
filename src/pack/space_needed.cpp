#include "pack/space_needed.h"

#include "store/file_entry_file.h"
#include "store/journal_file.h"
#include "store/mail_index.h"
#include "store/message_files.h"
#include "store/user_file.h"

namespace voziza {
namespace {

constexpr std::uint64_t kDirectBlocks = 12;
constexpr std::uint64_t kBlockNumberBytes = 4;
constexpr std::uint64_t kMapLevelsAbove = 3;

std::uint64_t roundedUp(std::uint64_t value, std::uint64_t unit) {
  return (value + unit - 1) / unit;
}

// The journal and a block for the directory, which may need one more for
// the names the pack adds (its backups, its new files and the journal).
std::int64_t journalAndDirectory(std::int64_t blockSize) {
  return bytesOnDisk(kLongestJournal, blockSize) + bytesOnDisk(1, blockSize);
}

}  // namespace

std::int64_t userPackSpaceNeeded(std::uint16_t userCount, std::uint16_t messageBases) {
  const std::uint32_t records = std::uint32_t{userCount} + 1;
  const std::uint32_t bytes =
      records * static_cast<std::uint32_t>(kUserRecordSize) +
      std::uint32_t{messageBases} * records * static_cast<std::uint32_t>(kMailIndexSlotSize);
  return static_cast<std::int32_t>(bytes);
}

std::int64_t messagePackSpaceNeeded(std::uint64_t headerBytes, std::uint64_t textBytes,
                                    std::uint16_t userCount) {
  return static_cast<std::int64_t>(textBytes + headerBytes + mailIndexLength(userCount));
}

std::int64_t filePackSpaceNeeded(std::uint64_t entryFileBytes) {
  return static_cast<std::int32_t>(entryFileBytes);
}

std::int64_t bytesOnDisk(std::uint64_t bytes, std::int64_t blockSize) {
  const auto block = static_cast<std::uint64_t>(blockSize > 0 ? blockSize : 1);
  std::uint64_t blocks = roundedUp(bytes, block);
  const std::uint64_t numbersPerBlock = block / kBlockNumberBytes;
  if (blocks > kDirectBlocks && numbersPerBlock >= 2) {
    blocks += roundedUp(blocks, numbersPerBlock) +
              roundedUp(blocks, numbersPerBlock * numbersPerBlock) + kMapLevelsAbove;
  }
  return static_cast<std::int64_t>(blocks * block);
}

std::int64_t userPackRoom(std::uint16_t userCount, std::uint16_t messageBases,
                          std::int64_t blockSize) {
  const std::uint64_t records = std::uint64_t{userCount} + 1;
  return bytesOnDisk(records * kUserRecordSize, blockSize) +
         messageBases * bytesOnDisk(mailIndexLength(userCount), blockSize) +
         journalAndDirectory(blockSize);
}

std::int64_t messagePackRoom(std::uint16_t headerCount, std::uint64_t keptTextBytes,
                             std::uint16_t userCount, std::int64_t blockSize) {
  const std::uint64_t records = std::uint64_t{headerCount} + 1;
  return bytesOnDisk(records * kMessageHeaderSize, blockSize) +
         bytesOnDisk(keptTextBytes, blockSize) +
         bytesOnDisk(mailIndexLength(userCount), blockSize) + journalAndDirectory(blockSize);
}

std::int64_t filePackRoom(std::uint16_t entryCount, std::int64_t blockSize) {
  const std::uint64_t records = std::uint64_t{entryCount} + 1;
  return bytesOnDisk(records * kFileEntrySize, blockSize) + journalAndDirectory(blockSize);
}

}  // namespace voziza
