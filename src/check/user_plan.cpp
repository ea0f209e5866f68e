#include "check/user_plan.h"

#include "check/plan_steps.h"
#include "pack/user/kept_users.h"
#include "pack/user/user_decision.h"
#include "pack/user/user_pack_checks.h"
#include "pack/user/user_pack_space.h"
#include "platform/kit_dates.h"
#include "platform/kit_text.h"
#include "store/board_files.h"
#include "store/mail_index.h"
#include "store/record_file.h"
#include "store/user_file.h"

namespace voziza {
namespace {

BasePlan planUsers(PackContext& context, std::uint16_t userCount) {
  const Settings& settings = context.settings;
  const std::uint16_t today = dayNumberOf(context.platform.clock.today());
  BasePlan base;
  base.what = "the user base";
  base.records = userCount;
  std::uint32_t expired = 0;
  std::uint32_t deleted = 0;
  KeptUserTable kept;
  RecordFile users =
      RecordFile::open(context.files(), settings.dataFile(kUserFileName), OpenMode::kReadOnly);
  for (std::uint32_t record = 1; record <= userCount; ++record) {
    const UserRecord user = readUser(users, record);
    switch (decideUser(user, settings.dayLimit, today)) {
      case UserDecision::kExpired:
        ++expired;
        break;
      case UserDecision::kDeleted:
        ++deleted;
        break;
      case UserDecision::kKept:
        kept.push_back(
            KeptUser{SortName(upperCase(user.name)), static_cast<std::uint16_t>(record)});
        break;
    }
  }
  users.close();
  sortKeptUsers(kept);

  base.kept = static_cast<std::uint32_t>(kept.size());
  base.dropped = {{DropReason::kDeleted, deleted}, {DropReason::kExpired, expired}};
  std::uint32_t renumbered = 0;
  for (std::size_t i = 1; i <= kept.size(); ++i) {
    if (kept[i - 1].recordNumber != i) ++renumbered;
  }
  base.usersRenumbered = renumbered;
  base.files.push_back({kUserFileName, dataFileSize(context, kUserFileName),
                        recordFileLengthWithHeader(base.kept, kUserRecordSize)});
  for (unsigned n = 1; n <= settings.messageBaseCount; ++n) {
    base.files.push_back(
        {mailIndexName(n), dataFileSize(context, mailIndexName(n)), mailIndexLength(base.kept)});
  }
  return base;
}

}  // namespace

void planUserPack(PackSandbox& sandbox, Plan& plan) {
  const std::string where = "the user base";
  const Settings& settings = sandbox.settings();
  std::uint16_t userCount = 0;
  // The pack's first steps: the free-space test before the journal, the
  // stage-1 journal, the user count and the board's free-space test, then its
  // checks before change.
  std::optional<SpaceNeeded> space;
  plan.stop = sandbox.run(where, false, [&](PackContext& context) {
    space = userPackSpace(context, planBlockSize(plan));
  });
  if (plan.stop) return;
  plan.stop = roomStop(plan, where, space);
  if (plan.stop) return;
  plan.stop = sandbox.run(where, true, [&](PackContext& context) {
    RecordFile users =
        RecordFile::open(context.files(), settings.dataFile(kUserFileName), OpenMode::kReadOnly);
    userCount = users.readRecordCount();
    users.close();
  });
  if (plan.stop) return;
  const std::int64_t needed = userPackSpaceNeeded(userCount, settings.messageBaseCount);
  plan.stop = spaceStop(plan, where, needed);
  if (plan.stop) return;
  plan.stop = sandbox.run(
      where, true, [&](PackContext& context) { checkUserBaseBeforeChange(context, userCount); });
  if (plan.stop) return;
  std::optional<PackStop> failure = sandbox.run(where, true, [&](PackContext& context) {
    plan.bases.push_back(planUsers(context, userCount));
    plan.bases.back().spaceNeeded = space ? space->larger() : needed;
  });
  if (failure) plan.stop = failure;
}

}  // namespace voziza
