/*
 * Compares the free space of the data directory with what a pack needs. The functions that take a
 * PackContext pass its file system and data directory to their namesakes, which a plan can call
 * without one. roomToWriteStop makes the decision and returns it as a value; checkRoomToWrite
 * turns that value into a stop of the pack.
 */
#include "pack/room_to_write.h"

#include "pack/stop.h"
#include "store/board_files.h"
#include "store/record_file.h"

namespace voziza {

std::optional<CountedFile> countedDataFile(PackContext& context, const std::string& name,
                                           std::size_t recordSize) {
  return countedDataFile(context.files(), context.settings.dataDirectory, name, recordSize);
}

std::optional<CountedFile> countedDataFile(FileSystem& files, const std::string& dataDirectory,
                                           const std::string& name, std::size_t recordSize) {
  // Joined without a separator, so the directory must already end in one.
  const std::string path = dataDirectory + name;
  if (files.entryKind(path) != EntryKind::kFile) return std::nullopt;
  RecordFile file = RecordFile::open(files, path, OpenMode::kReadOnly);
  CountedFile counted;
  counted.bytes = file.size();
  // Too short for the 2 bytes of the count, so this must come before the read.
  if (counted.bytes < 2) return std::nullopt;
  counted.count = file.readRecordCount();
  file.close();
  if (isShorterThanItsCount(counted.bytes, counted.count, recordSize)) return std::nullopt;
  return counted;
}

std::int64_t dataDirectoryFreeSpace(PackContext& context) {
  return dataDirectoryFreeSpace(context.files(), context.settings.dataDirectory);
}

// The -1 lies below any figure from 0 up, so space that cannot be measured compares as too little.
std::int64_t dataDirectoryFreeSpace(FileSystem& files, const std::string& dataDirectory) {
  Result<std::int64_t> free = files.freeSpace(dataDirectory);
  return free.isOk() ? free.value() : -1;
}

std::optional<std::int64_t> dataDirectoryBlockSize(PackContext& context) {
  return dataDirectoryBlockSize(context.files(), context.settings.dataDirectory);
}

std::optional<std::int64_t> dataDirectoryBlockSize(FileSystem& files,
                                                   const std::string& dataDirectory) {
  Result<std::int64_t> size = files.blockSize(dataDirectory);
  // A size below 1 counts as not measured, since nothing can be rounded up to whole blocks of it.
  if (!size.isOk() || size.value() < 1) return std::nullopt;
  return size.value();
}

void checkRoomToWrite(PackContext& context, std::string_view what,
                      const std::function<std::optional<SpaceNeeded>(std::int64_t)>& measure) {
  if (std::optional<Stop> stop =
          roomToWriteStop(context.files(), context.settings.dataDirectory, what, measure)) {
    stopPack(*stop);
  }
}

std::optional<Stop> roomToWriteStop(
    FileSystem& files, const std::string& dataDirectory, std::string_view what,
    const std::function<std::optional<SpaceNeeded>(std::int64_t)>& measure) {
  const std::optional<std::int64_t> blockSize = dataDirectoryBlockSize(files, dataDirectory);
  // Without a block size the need is measured in blocks of 1 byte, so that the stop still has a
  // figure to report.
  const std::optional<SpaceNeeded> needed = measure(blockSize.value_or(1));
  // Asked before the block size is judged: when the figures cannot be had there is no stop, even
  // if the disk could not be measured either.
  if (!needed) return std::nullopt;
  // Space equal to the need is enough. With a board figure of 5000 and a room of 8192, 6000 free
  // bytes stop the pack for 8192, and 8192 free bytes let it pass.
  if (!blockSize || dataDirectoryFreeSpace(files, dataDirectory) < needed->larger())
    return Stop::notEnoughSpace(needed->larger(), std::string(what));
  return std::nullopt;
}

}  // namespace voziza
