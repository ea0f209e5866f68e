/*
 * Works out a user base pack without changing a file. One planner object fills a single
 * UserPackPlan step by step: each test either records a stop, and the plan goes back as filled so
 * far, or lets the next one run. The record count read from the open user file feeds the board's
 * figure, the checks and the loop over the users, so it must be read before them.
 */
#include "pack/user/user_pack_plan.h"

#include <algorithm>
#include <utility>

#include "pack/user/user_pack_checks.h"
#include "pack/user/user_pack_space.h"
#include "store/board_files.h"
#include "store/mail_index.h"
#include "store/record_file.h"
#include "store/user_file.h"

namespace voziza {
namespace {

constexpr const char* kWhat = "the user base";

// Good for one plan() call, since its returns move plan_ out. The request is held by reference and
// must outlive the planner.
class UserPackPlanner {
 public:
  UserPackPlanner(FileSystem& files, const UserPackRequest& request)
      : files_(files), request_(request) {
    plan_.request = request;
  }

  UserPackPlan plan() {
    if (stopsForRoom()) return std::move(plan_);
    // ZPUSER.DAT must be there. It stays open from its count to the last
    // user judged: the file is opened and its first block read only once.
    RecordFile users = RecordFile::open(files_, path(kUserFileName), OpenMode::kReadOnly);
    userCount_ = users.readRecordCount();
    if (stopsForBoardFigure() || stopsBeforeChange()) {
      users.close();
      return std::move(plan_);
    }
    judgeUsers(users);
    users.close();
    // Sorting comes before the letter index, which is made from the table in its final order;
    // until here kept is in old record order.
    sortKeptUsers(plan_.kept);
    plan_.letters = letterIndex(plan_.kept);
    return std::move(plan_);
  }

 private:
  std::string path(const char* name) const { return request_.dataDirectory + name; }

  // Stores the outcome of a test, an empty one clearing plan_.stop, and tells whether planning
  // ends here.
  bool stopped(std::optional<Stop> stop) {
    plan_.stop = std::move(stop);
    return plan_.stop.has_value();
  }

  bool stopsForRoom() {
    return stopped(roomToWriteStop(files_, request_.dataDirectory, kWhat, [&](std::int64_t block) {
      plan_.room = userPackSpace(files_, request_.dataDirectory, request_.messageBaseCount, block);
      return plan_.room;
    }));
  }

  // The board's own test, on the count it read.
  bool stopsForBoardFigure() {
    plan_.spaceNeeded = userPackSpaceNeeded(userCount_, request_.messageBaseCount);
    if (dataDirectoryFreeSpace(files_, request_.dataDirectory) >= plan_.spaceNeeded) return false;
    return stopped(Stop::notEnoughSpace(plan_.spaceNeeded, kWhat));
  }

  bool stopsBeforeChange() {
    UserBaseCheck check = checkUserBaseBeforeChange(files_, request_.dataDirectory,
                                                    request_.messageBaseCount, userCount_);
    plan_.userFileBytes = check.userFileBytes;
    plan_.mailIndexBytes = std::move(check.mailIndexBytes);
    return stopped(std::move(check.stop));
  }

  void judgeUsers(RecordFile& users) {
    plan_.users.reserve(userCount_);
    plan_.kept.reserve(userCount_);
    UserRecord user;
    // The counter is wider than the 16-bit count: with 65535 users a 16-bit one would wrap to 0
    // and the loop would not end.
    for (unsigned record = 1; record <= userCount_; ++record) {
      // Only the fields that decide: the rest is copied when the file is written.
      readUserSummaryInto(users, record, user);
      JudgedUser judged;
      judged.nameLength = static_cast<std::uint8_t>(std::min(user.name.size(), judged.name.size()));
      std::copy_n(user.name.begin(), judged.nameLength, judged.name.begin());
      judged.decision = decideUser(user, request_.dayLimit, request_.today);
      switch (judged.decision) {
        case UserDecision::kKept:
          // The sort key takes the name as read, not the copy limited to 20 characters, and the
          // old record number stays with it through the sort. If record 2 of 3 is deleted, kept
          // holds records 1 and 3 while users still gets all 3.
          plan_.kept.push_back(
              KeptUser{SortName::upperCased(user.name), static_cast<std::uint16_t>(record)});
          break;
        case UserDecision::kDeleted:
          ++plan_.deleted;
          break;
        case UserDecision::kExpired:
          ++plan_.expired;
          break;
      }
      plan_.users.push_back(judged);
    }
  }

  FileSystem& files_;
  const UserPackRequest& request_;
  UserPackPlan plan_;
  std::uint16_t userCount_ = 0;
};

}  // namespace

std::uint64_t UserPackPlan::newUserFileBytes() const {
  return recordFileLengthWithHeader(keptCount(), kUserRecordSize);
}

std::uint64_t UserPackPlan::newMailIndexBytes() const {
  return mailIndexLength(keptCount());
}

UserPackPlan planUserPack(FileSystem& files, const UserPackRequest& request) {
  return UserPackPlanner(files, request).plan();
}

}  // namespace voziza
