// The plan of a file base pack: everything the pack of one base decides,
// made from its ZPFILES.n as it is, read-only, before anything changes.
//
// It says what becomes of every entry (kept, deleted, or not found under K),
// the new order of the kept ones and so the new file's count and length,
// the room the pack asks for, and where the pack stops instead, with the
// stop and the step of the pack at which it is met (file_base_execution.h
// carries the steps out). It holds what the board's own table holds, names,
// keys, record numbers and decisions, never an entry's bytes: the new file
// is written from the backup, record by record, as the plan orders them.
//
// voziza's pack and voziza-check's plan of it both come from here.
#pragma once

#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "pack/file/file_entry_decision.h"
#include "pack/file/file_pack_options.h"
#include "pack/room_to_write.h"
#include "pack/stop.h"
#include "platform/file_system.h"

namespace voziza {

// The steps of a base's pack before its first change, in their order, at
// which a stop of the plan is met.
enum class FileBaseStep {
  // Before the stage-1 journal: a base number that no DOS name carries, or
  // less room than the pack will write (nothing is written).
  kBeforeJournal,
  // The board's existence test once the stage-1 journal is written:
  // ZPFILES.n does not exist (the board's missing-file stop, which keeps
  // the journal).
  kExistenceTest,
  // The board's free-space test after it: less free space than ZPFILES.n
  // is long (the journal goes).
  kFreeSpaceTest,
  // Then, before the stage-2 journal: ZPFILES.n or a file in the way would
  // make the pack fail half way (file_base_checks.h; the journal goes).
  kBeforeStage2,
};

struct PlannedStop {
  Stop stop;
  FileBaseStep step = FileBaseStep::kBeforeJournal;
};

// What the plan knows of one record of ZPFILES.n.
struct PlannedEntry {
  FileEntryDecision decision = FileEntryDecision::kDeleted;
  // A live entry's shortName (at most 12 characters), shown while it is
  // judged; empty for a deleted one.
  std::string_view shortName() const { return {name.data(), nameLength}; }
  std::array<char, 12> name{};
  std::uint8_t nameLength = 0;
};

struct FileBasePlan {
  unsigned base = 0;
  // Where the pack of this base stops instead, if it does; nothing else of
  // the plan is then needed beyond what was found up to that point.
  std::optional<PlannedStop> stop;

  // ZPFILES.n as it is.
  std::uint64_t bytes = 0;
  std::uint16_t recordCount = 0;
  // Records 1 to recordCount, in the order of the file.
  std::vector<PlannedEntry> entries;
  // The kept entries' record numbers in their new order: record i of the
  // new file is record newOrder[i - 1] of the old.
  std::vector<std::uint16_t> newOrder;

  // The room the pack asks for before its journal (room_to_write.h):
  // nothing when ZPFILES.n is too short for its count to tell, and the
  // board's own figure (its length as a signed 32-bit number), which the
  // pack tests again after the journal. Measured on the data directory's
  // disk as the plan found it.
  std::optional<SpaceNeeded> room;
  std::int64_t boardFigure = 0;
  std::int64_t freeSpace = -1;
  std::optional<std::int64_t> blockSize;

  std::uint32_t kept() const { return static_cast<std::uint32_t>(newOrder.size()); }
  // The entries that go for this reason.
  std::uint32_t dropped(FileEntryDecision decision) const;
  // The length of the new ZPFILES.n.
  std::uint64_t newLength() const;
  // What the free-space tests ask for: the larger figure of the room where
  // it is known, else the board's.
  std::int64_t spaceAskedFor() const { return room ? room->larger() : boardFigure; }
};

// Plans the pack of base `base` of the board whose data directory is
// `dataDirectory` (ending in "\"), with these options. It reads ZPFILES.n
// and the names of the data directory, asks the disk for its free space and
// block size, and, under K, looks each live entry's file up once; it changes
// nothing. A file that cannot be read, or a file that cannot be looked for
// (entryFileExists), ends the run with a RuntimeError: nothing has changed
// then either.
FileBasePlan planFileBase(FileSystem& files, const std::string& dataDirectory, unsigned base,
                          const FilePackOptions& options);

}  // namespace voziza
