#include "check/user_plan.h"

#include "check/plan_steps.h"
#include "frame/stop_report.h"
#include "pack/user/user_pack_plan.h"
#include "pack/user/user_packer.h"
#include "platform/kit_text.h"
#include "store/board_files.h"

namespace voziza {
namespace {

const PlanPlace kWhere{PlanPlace::Kind::kUserBase};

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
                  kStopExitCode,
                  false};
}

BasePlan basePlanOf(const UserPackPlan& pack) {
  BasePlan base;
  base.place = kWhere;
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

void planUserPack(FileSystem& files, std::uint16_t today, Plan& plan) {
  std::optional<UserPackPlan> pack;
  // Nothing has changed while the pack plans: a fatal error leaves no journal.
  plan.stop = planStep(plan, kWhere,
                       [&] { pack = planUserPack(files, userPackRequest(plan.settings, today)); });
  if (plan.stop) return;
  if (pack->stop) {
    plan.stop = pack->stop->kind == Stop::Kind::kNotEnoughSpace
                    ? spaceStopOf(plan, *pack)
                    : stopOf(kWhere, plan.settings, *pack->stop);
    return;
  }
  plan.bases.push_back(basePlanOf(*pack));
}

}  // namespace voziza
