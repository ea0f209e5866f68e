// The plan: what one of voziza's packs would do to the board, computed
// without changing it. The command line after --plan is read by voziza's own
// command-line code, the settings by its own start-up, each record is judged
// by the pack's own keep-or-drop rule, and the checks that a pack makes
// before its first change are the pack's own: the plan says where the pack
// would stop, with the lines voziza would write.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "frame/command_line.h"
#include "pack/settings.h"
#include "platform/platform.h"

namespace voziza {

enum class DropReason { kDeleted, kExpired, kPrivateAndRead, kNoText, kNotFound };

// "deleted", "expired", "privateAndRead", "noText", "notFound".
const char* dropReasonKey(DropReason reason);
// "deleted", "expired", "private and read", "no text", "file not found".
const char* dropReasonText(DropReason reason);

// A file the pack rewrites (or erases), with its length before and after.
struct FileChange {
  std::string file;
  std::uint64_t bytesBefore = 0;
  std::uint64_t bytesAfter = 0;
  bool erased = false;
};

// A user whose mail index entry a message base pack changes.
struct MailChange {
  std::uint16_t user = 0;
  std::uint16_t pointerBefore = 0;
  std::uint16_t pointerAfter = 0;
  std::uint8_t newMailBefore = 0;
  std::uint8_t newMailAfter = 0;
};

struct RenamedFile {
  std::string from;
  std::string to;
};

// What a part of a plan is about: the start-up, the user base, a base (or
// every base) of a kind, or a list; a program reads it as a kind and a number.
struct PlanPlace {
  enum class Kind {
    kStartUp,
    kUserBase,
    kMessageBase,
    kFileBase,
    kBulletinList,
    kDoorList,
    kFileBaseList,
    kMessageBaseList,
  };
  Kind kind = Kind::kStartUp;
  unsigned base = 0;  // a message or file base's number; 0 for every base of the kind

  bool operator==(const PlanPlace&) const = default;
};

// The place in words: "start-up", "the user base", "message base 2", "every
// file base", a list's file name ("ZPBLTS.DAT").
std::string placeWords(const PlanPlace& place);

// What the pack does to one base (or to the user base, or one list).
struct BasePlan {
  PlanPlace place;
  std::uint32_t records = 0;
  std::uint32_t kept = 0;
  // Every reason the pack drops a record for, in the order of its rule.
  std::vector<std::pair<DropReason, std::uint32_t>> dropped;
  std::vector<FileChange> files;
  std::optional<std::int64_t> spaceNeeded;       // what the free-space test asks for
  std::optional<std::uint32_t> usersRenumbered;  // the user base: kept users that move
  std::vector<MailChange> mailChanges;           // message bases, by user number
  std::vector<RenamedFile> renamedFiles;         // the lists of bases, in the pack's order

  std::uint32_t droppedTotal() const;
  // What the rewritten files give back: their lengths before less after.
  std::int64_t bytesReclaimed() const;
};

// Where and how a run of the command would end before it is done.
struct PackStop {
  PlanPlace where;
  std::string reason;              // in voziza-check's words
  std::vector<std::string> lines;  // what voziza writes there, when it writes anything
  int exitCode = 1;
  bool journalLeft = false;  // its repair journal stays and voziza refuses to run after it
};

struct Plan {
  std::vector<std::string> arguments;  // as given after --plan
  Command command = Command::kHelp;
  Settings settings;  // after start-up and the command line
  // VUROZURI.DAT exists: voziza refuses to run; the plan shows what the
  // command would do on the files as they stand.
  bool refusedForJournal = false;
  // MAILUNDO.DAT exists: the same, and the mail indexes are planned on as
  // they stand, before the repair puts their old bytes back.
  bool refusedForIndexCommand = false;
  std::int64_t freeSpace = -1;  // of the data directory's file system, now
  std::int64_t blockSize = -1;  // of the same file system; -1 when it cannot be measured
  std::vector<BasePlan> bases;  // in the order the pack works through them
  std::optional<PackStop> stop;
};

// Whether voziza-check can plan this command line: the packs (F, U, M, B, D,
// K and L) only. Returns what is wrong when it cannot.
std::optional<std::string> planCommandProblem(const std::vector<std::string>& arguments);

// Plans the command on the board that `platform` sees, which must be read-only.
Plan makePlan(Platform& platform, const std::vector<std::string>& arguments);

}  // namespace voziza
