/*
 * Works out what a list pack would do and records it in the Plan. listOf picks the list for the
 * command, the pack's own planListPack decides the steps, and basePlanOf turns them into counts,
 * file lengths and renames. A call adds either one BasePlan or a stop, not both.
 */
#include "check/list_plan.h"

#include <optional>
#include <string>

#include "check/plan_steps.h"
#include "pack/list/list_description.h"
#include "pack/list/list_pack_plan.h"
#include "pack/stop.h"

namespace voziza {
namespace {

struct PlannedList {
  const ListDescription& list;
  PlanPlace::Kind kind;
};

PlannedList listOf(Command command) {
  switch (command) {
    case Command::kPackBulletinList:
      return {bulletinList(), PlanPlace::Kind::kBulletinList};
    case Command::kPackDoorList:
      return {doorList(), PlanPlace::Kind::kDoorList};
    case Command::kPackFileBaseList:
      return {fileBaseList(), PlanPlace::Kind::kFileBaseList};
    // Serves the message base list's command; makePlan comes here with the four list commands
    // only.
    default:
      return {messageBaseList(), PlanPlace::Kind::kMessageBaseList};
  }
}

// The pack's plan in the words of voziza-check: the list rewritten, the base
// files renamed in the loop's order, and the erased ones with their lengths.
BasePlan basePlanOf(FileSystem& files, const Settings& settings, PlanPlace where,
                    const ListPackPlan& pack) {
  const ListDescription& list = *pack.list;
  BasePlan plan;
  plan.place = where;
  plan.records = pack.loop.count;
  plan.kept = pack.loop.newCount();
  plan.dropped = {{DropReason::kDeleted, plan.records - plan.kept}};
  plan.files.push_back({std::string(list.fileName), pack.lengthBefore, pack.lengthAfter});
  for (const BaseFileOperation& operation : fileOperationsOf(pack.loop, list)) {
    if (operation.erase) {
      // The length after is 0, so bytesReclaimed counts the whole file. A renamed file keeps its
      // length and is listed apart.
      plan.files.push_back(
          {operation.name, dataFileSize(files, settings, operation.name), 0, true});
    } else {
      plan.renamedFiles.push_back({operation.name, operation.target});
    }
  }
  return plan;
}

}  // namespace

void planListPack(FileSystem& files, Plan& plan) {
  const PlannedList planned = listOf(plan.command);
  const PlanPlace where{planned.kind};
  std::optional<ListPackPlan> pack;
  std::optional<BasePlan> base;
  plan.stop = planStep(plan, where, [&] {
    pack = planListPack(files, plan.settings.dataDirectory, planned.list);
    // The lengths of the files it erases are read too.
    if (!pack->stop) base = basePlanOf(files, plan.settings, where, *pack);
  });
  if (plan.stop) return;
  if (pack->stop) {
    plan.stop = stopOf(where, plan.settings, *pack->stop);
    return;
  }
  // Filled by now: the step built it if it went through and the pack had no stop, and the other
  // cases have returned.
  plan.bases.push_back(std::move(*base));
}

}  // namespace voziza
