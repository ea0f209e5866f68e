/*
 * Computes the disk room for a file base pack, from the old file's size or from its entry count
 * and the block size.
 */
#include "pack/file/file_pack_space.h"

#include "pack/space_needed.h"
#include "store/board_files.h"
#include "store/file_entry_file.h"

namespace voziza {

std::int64_t filePackSpaceNeeded(std::uint64_t entryFileBytes) {
  // Keeps the low 32 bits as a signed number: 3000000000 becomes -1294967296.
  return static_cast<std::int32_t>(entryFileBytes);
}

std::int64_t filePackRoom(std::uint16_t entryCount, std::int64_t blockSize) {
  return bytesOnDisk(recordFileLengthWithHeader(entryCount, kFileEntrySize), blockSize) +
         journalAndDirectoryRoom(blockSize);
}

}  // namespace voziza
