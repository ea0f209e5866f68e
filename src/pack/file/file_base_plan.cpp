/*
 * Builds a FileBasePlan read-only, with helpers that fill in the plan they are handed.
 * planFileBase tests the base number and the file's existence, gathers any leftover or shape
 * refusal, then measures the room; only a plan still without a stop goes on to have its records
 * judged and sorted. A plan holds a single stop, the one the pack would meet first, so stops must
 * be set in the order of FileBaseStep.
 */
#include "pack/file/file_base_plan.h"

#include <algorithm>
#include <memory>

#include "pack/file/file_base_checks.h"
#include "pack/file/file_entry_order.h"
#include "pack/file/file_pack_space.h"
#include "store/board_files.h"
#include "store/file_entry_file.h"
#include "store/file_operations.h"
#include "store/record_file.h"

namespace voziza {
namespace {

PlannedEntry plannedEntry(FileEntryDecision decision, std::string_view shortName) {
  PlannedEntry entry;
  entry.decision = decision;
  if (decision == FileEntryDecision::kDeleted) return entry;
  // A longer name is cut to the 12 bytes of the array. No NUL ends it, so readers depend on
  // nameLength.
  entry.nameLength = static_cast<std::uint8_t>(std::min(shortName.size(), entry.name.size()));
  std::copy_n(shortName.begin(), entry.nameLength, entry.name.begin());
  return entry;
}

// The room test of the pack, as the disk is now: before the journal against
// both figures when the count can be had, and the board's own test after
// it, which compares its figure with the free space as signed 32-bit
// numbers (so that a query that failed, -1, always stops the pack).
void measureRoom(FileSystem& files, const std::string& dataDirectory, bool counted,
                 FileBasePlan& plan) {
  plan.boardFigure = filePackSpaceNeeded(plan.bytes);
  if (counted) {
    plan.blockSize = dataDirectoryBlockSize(files, dataDirectory);
    // With the block size unknown, 1 only lets the figures be filled in: the test below stops the
    // plan anyway.
    plan.room =
        SpaceNeeded{plan.boardFigure, filePackRoom(plan.recordCount, plan.blockSize.value_or(1))};
  }
  plan.freeSpace = dataDirectoryFreeSpace(files, dataDirectory);
  // With figures of 76,000 and 80,000 and 78,000 bytes free, the plan stops here asking for
  // 80,000, although the board's own test would pass.
  if (plan.room && (!plan.blockSize || plan.freeSpace < plan.room->larger())) {
    plan.stop = {Stop::notEnoughSpace(plan.room->larger(), kFilePackSpaceWhat),
                 FileBaseStep::kBeforeJournal};
  } else if (static_cast<std::int32_t>(plan.freeSpace) < plan.boardFigure) {
    plan.stop = {Stop::notEnoughSpace(plan.boardFigure, kFilePackSpaceWhat),
                 FileBaseStep::kFreeSpaceTest};
  }
}

// Judges every record of ZPFILES.n in file order, and sorts the kept ones.
// The records are read a stretch at a time and judged where they lie.
void planEntries(FileSystem& files, RecordFile& entries, const FilePackOptions& options,
                 FileBasePlan& plan) {
  plan.entries.reserve(plan.recordCount);
  std::vector<FileEntryKey> kept;
  kept.reserve(plan.recordCount);
  const std::size_t perStretch = std::min<std::size_t>(kFileEntriesReadAtOnce, plan.recordCount);
  std::unique_ptr<std::uint8_t[]> stretch(new std::uint8_t[perStretch * kFileEntrySize]);
  // Record 0 is the header, so reading starts at 1. For 2,500 records in stretches of 1,000, first
  // is 1, 1,001 and 2,001, and the last stretch holds 500. With no records perStretch is 0, but
  // the loop is never entered.
  for (std::uint32_t first = 1; first <= plan.recordCount; first += perStretch) {
    const std::size_t count = std::min<std::size_t>(perStretch, plan.recordCount + 1U - first);
    entries.read(std::uint64_t{first} * kFileEntrySize, stretch.get(), count * kFileEntrySize);
    for (std::size_t i = 0; i < count; ++i) {
      const std::uint8_t* entry = stretch.get() + i * kFileEntrySize;
      const auto record = static_cast<std::uint16_t>(first + i);
      const std::string_view filePath = filePathOf(entry);
      const bool deleted = isDeletedEntry(entry);
      const FileEntryDecision decision =
          decideFileEntry(deleted, filePath, options.dropMissingFiles, files);
      const ShortName name = deleted ? ShortName{} : shortNameInPlace(filePath);
      // Dropped records are stored too, keeping record n at entries[n - 1]. The name is copied
      // because the next read overwrites the stretch; FileEntryKey copies its key likewise.
      plan.entries.push_back(plannedEntry(decision, name.view()));
      if (decision == FileEntryDecision::kKept)
        kept.emplace_back(fileEntrySortKey(name.view(), fileDateOf(entry), options.sortKey),
                          record);
    }
  }
  // Until this is set, kept() is 0.
  plan.newOrder = sortFileEntries(std::move(kept), options.reverse);
}

}  // namespace

std::uint32_t FileBasePlan::dropped(FileEntryDecision decision) const {
  return static_cast<std::uint32_t>(
      std::count_if(entries.begin(), entries.end(),
                    [decision](const PlannedEntry& entry) { return entry.decision == decision; }));
}

std::uint64_t FileBasePlan::newLength() const {
  return recordFileLengthWithHeader(kept(), kFileEntrySize);
}

FileBasePlan planFileBase(FileSystem& files, const std::string& dataDirectory, unsigned base,
                          const FilePackOptions& options) {
  FileBasePlan plan;
  plan.base = base;
  if (std::optional<Stop> stop = fileBaseNumberStop(base)) {
    plan.stop = {*stop, FileBaseStep::kBeforeJournal};
    return plan;
  }
  const std::string name = fileEntriesName(base);
  if (!fileExists(files, dataDirectory + name)) {
    plan.stop = {Stop::missingFile(name), FileBaseStep::kExistenceTest};
    return plan;
  }
  // Held back rather than made the stop at once, since the pack meets a lack of room earlier than
  // this refusal.
  std::optional<Stop> refusal = fileBaseLeftoverStop(files, dataDirectory, base);
  RecordFile entries = RecordFile::open(files, dataDirectory + name, OpenMode::kReadOnly);
  plan.bytes = entries.size();
  std::optional<std::uint16_t> count;
  // A file under two bytes leaves count empty, which the shape check can tell from a count of 0.
  if (plan.bytes >= 2) count = entries.readRecordCount();
  plan.recordCount = count.value_or(0);
  if (!refusal) refusal = fileEntriesShapeStop(base, plan.bytes, count);
  measureRoom(files, dataDirectory,
              count && !isShorterThanItsCount(plan.bytes, *count, kFileEntrySize), plan);
  if (!plan.stop && refusal) plan.stop = {*refusal, FileBaseStep::kBeforeStage2};
  // A file shorter than its count has been refused by now, so the stretches read stay within its
  // length.
  if (!plan.stop) planEntries(files, entries, options, plan);
  entries.close();
  return plan;
}

}  // namespace voziza
