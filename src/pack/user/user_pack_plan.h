// The plan of a user base pack (command U, menu F1 and F6): everything the
// pack decides, made from the board's files as they are, before anything
// changes, and only by reading them. The pack then carries it out
// (user_pack_execution.h); voziza-check shows it.
//
// The plan judges every user (user_decision.h), sorts those it keeps
// (kept_users.h) and makes the letter index of the new ZPUSER.DAT. It holds
// only names, record numbers and decisions, never a file's bytes: the users'
// records and their mail index entries are copied from the backups when the
// new files are written.
#pragma once

#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "pack/room_to_write.h"
#include "pack/stop.h"
#include "pack/user/kept_users.h"
#include "pack/user/user_decision.h"
#include "platform/file_system.h"

namespace voziza {

// What a user base pack is asked to do, and on which board.
struct UserPackRequest {
  std::string dataDirectory;           // ending in a backslash
  std::uint16_t messageBaseCount = 0;  // the count of ZPMBASE.DAT: a mail index per base
  std::uint16_t dayLimit = 30;         // users who called within so many days stay
  std::uint16_t today = 0;             // the day number of today
  // The message base selected when the pack begins: its stage-1 journal
  // carries it.
  std::uint16_t journalBase = 1;
};

// A record of ZPUSER.DAT as the pack judged it: its name as read (for the
// panels) and what becomes of it.
struct JudgedUser {
  static constexpr std::size_t kNameLength = 20;

  std::array<char, kNameLength> name{};
  std::uint8_t nameLength = 0;
  UserDecision decision = UserDecision::kKept;

  std::string_view shownName() const { return {name.data(), nameLength}; }
};

struct UserPackPlan {
  UserPackRequest request;
  // Where the pack stops before its first change, when it does. The figures
  // and tables below are then filled only as far as the pack came.
  std::optional<Stop> stop;

  // The test before the journal: the board's figure and the room, when
  // ZPUSER.DAT as it is tells them (room_to_write.h).
  std::optional<SpaceNeeded> room;
  // The board's own free-space test, for the N users it counts.
  std::int64_t spaceNeeded = 0;
  // The lengths of ZPUSER.DAT and of each mail index before the pack.
  std::uint64_t userFileBytes = 0;
  std::vector<std::uint64_t> mailIndexBytes;

  // Every record of ZPUSER.DAT: record r is users[r - 1]. Their number is
  // the record count N.
  std::vector<JudgedUser> users;
  std::uint32_t deleted = 0;
  std::uint32_t expired = 0;
  // The kept users in the order of the new file: new record i is kept[i - 1].
  KeptUserTable kept;
  // The letter index of the new record 0.
  std::array<std::uint16_t, 26> letters{};

  std::uint16_t recordCount() const { return static_cast<std::uint16_t>(users.size()); }
  std::uint16_t keptCount() const { return static_cast<std::uint16_t>(kept.size()); }
  // The lengths of the new ZPUSER.DAT and of each new mail index.
  std::uint64_t newUserFileBytes() const;
  std::uint64_t newMailIndexBytes() const;
};

// Plans the pack in the order the board makes its tests, stopping at the
// first that fails:
//  1. the room before the journal (room_to_write.h): the disk-space stop;
//  2. the record count N of ZPUSER.DAT and the board's figure
//     (userPackSpaceNeeded) against the free space: the disk-space stop;
//  3. the checks before change (user_pack_checks.h);
//  4. every user judged, the kept ones sorted, the letter index made.
// A file that cannot be read (ZPUSER.DAT missing or unreadable, a read past
// its end) ends the run with a RuntimeError here, while nothing has changed.
UserPackPlan planUserPack(FileSystem& files, const UserPackRequest& request);

}  // namespace voziza
