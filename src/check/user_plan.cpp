#include "check/user_plan.h"

#include "check/plan_steps.h"
#include "pack/user/user_pack_plan.h"
#include "pack/user/user_packer.h"
#include "platform/kit_dates.h"
#include "platform/kit_text.h"
#include "store/board_files.h"

namespace voziza {
namespace {

const std::string kWhere = "the user base";

// The disk-space stop in voziza-check's words: the test before the journal
// cannot be made without the block size; the others lack the free space.
PackStop spaceStopOf(const Plan& plan, const UserPackPlan& pack) {
  const std::int64_t needed = pack.stop->bytesNeeded;
  std::optional<PackStop> stop = pack.room && plan.blockSize < 1 ? roomStop(plan, kWhere, pack.room)
                                                                 : spaceStop(plan, kWhere, needed);
  if (stop) return *stop;
  // The disk had more room when voziza-check first looked at it.
  return PackStop{kWhere,
                  "not enough free space: the pack needs " + numberText(needed) +
                      " bytes on the data directory's disk",
                  {},
                  1,
                  false};
}

BasePlan basePlanOf(const UserPackPlan& pack) {
  BasePlan base;
  base.what = kWhere;
  base.records = pack.recordCount();
  base.kept = pack.keptCount();
  base.dropped = {{DropReason::kDeleted, pack.deleted}, {DropReason::kExpired, pack.expired}};
  std::uint32_t renumbered = 0;
  for (std::size_t i = 1; i <= pack.kept.size(); ++i) {
    if (pack.kept[i - 1].recordNumber != i) ++renumbered;
  }
  base.usersRenumbered = renumbered;
  base.files.push_back({kUserFileName, pack.userFileBytes, pack.newUserFileBytes()});
  for (unsigned n = 1; n <= pack.request.messageBaseCount; ++n) {
    base.files.push_back({mailIndexName(n), pack.mailIndexBytes[n - 1], pack.newMailIndexBytes()});
  }
  base.spaceNeeded = pack.room ? pack.room->larger() : pack.spaceNeeded;
  return base;
}

}  // namespace

void planUserPack(PackSandbox& sandbox, Plan& plan) {
  const std::uint16_t today = dayNumberOf(sandbox.platform().clock.today());
  std::optional<UserPackPlan> pack;
  // Nothing has changed while the pack plans: a fatal error leaves no journal.
  plan.stop = sandbox.run(kWhere, false, [&](PackContext& context) {
    pack = planUserPack(context.files(), userPackRequest(plan.settings, today));
    // voziza's report of a refusal or of a missing file, in its own lines.
    if (pack->stop && pack->stop->kind != Stop::Kind::kNotEnoughSpace) stopPack(*pack->stop);
  });
  if (plan.stop) return;
  if (pack->stop) {
    plan.stop = spaceStopOf(plan, *pack);
    return;
  }
  plan.bases.push_back(basePlanOf(*pack));
}

}  // namespace voziza
