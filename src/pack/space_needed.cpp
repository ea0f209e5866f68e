/*
 * Counts a file's data in whole blocks, adds map blocks where the file needs them, and returns the
 * total in bytes.
 */
#include "pack/space_needed.h"

#include "store/journal_file.h"

namespace voziza {
namespace {

constexpr std::uint64_t kDirectBlocks = 12;
constexpr std::uint64_t kBlockNumberBytes = 4;
constexpr std::uint64_t kMapLevelsAbove = 3;

std::uint64_t roundedUp(std::uint64_t value, std::uint64_t unit) {
  return (value + unit - 1) / unit;
}

}  // namespace

std::int64_t bytesOnDisk(std::uint64_t bytes, std::int64_t blockSize) {
  const auto block = static_cast<std::uint64_t>(blockSize > 0 ? blockSize : 1);
  std::uint64_t blocks = roundedUp(bytes, block);
  const std::uint64_t numbersPerBlock = block / kBlockNumberBytes;
  // Blocks of fewer than 4 bytes give 0 numbers per block, which would divide by zero below.
  if (blocks > kDirectBlocks && numbersPerBlock >= 2) {
    // Both terms use the data blocks alone: 13 blocks of 4,096 bytes become 13 + 1 + 1 + 3 = 18,
    // or 73,728 bytes.
    blocks += roundedUp(blocks, numbersPerBlock) +
              roundedUp(blocks, numbersPerBlock * numbersPerBlock) + kMapLevelsAbove;
  }
  return static_cast<std::int64_t>(blocks * block);
}

std::int64_t journalAndDirectoryRoom(std::int64_t blockSize) {
  return bytesOnDisk(kLongestJournal, blockSize) + bytesOnDisk(1, blockSize);
}

}  // namespace voziza
