#include "check/list_plan.h"

#include <optional>
#include <string>

#include "check/plan_steps.h"
#include "pack/list/list_description.h"
#include "pack/list/list_pack_plan.h"
#include "pack/stop.h"

namespace voziza {
namespace {

const ListDescription& listOf(Command command) {
  switch (command) {
    case Command::kPackBulletinList:
      return bulletinList();
    case Command::kPackDoorList:
      return doorList();
    case Command::kPackFileBaseList:
      return fileBaseList();
    default:
      return messageBaseList();
  }
}

// The pack's plan in the words of voziza-check: the list rewritten, the base
// files renamed in the loop's order, and the erased ones with their lengths.
BasePlan basePlanOf(PackContext& context, const ListPackPlan& pack) {
  const ListDescription& list = *pack.list;
  BasePlan plan;
  plan.what = std::string(list.fileName);
  plan.records = pack.loop.count;
  plan.kept = pack.loop.newCount();
  plan.dropped = {{DropReason::kDeleted, plan.records - plan.kept}};
  plan.files.push_back({plan.what, pack.lengthBefore, pack.lengthAfter});
  for (const BaseFileOperation& operation : fileOperationsOf(pack.loop, list)) {
    if (operation.erase) {
      plan.files.push_back({operation.name, dataFileSize(context, operation.name), 0, true});
    } else {
      plan.renamedFiles.push_back({operation.name, operation.target});
    }
  }
  return plan;
}

}  // namespace

void planListPack(PackSandbox& sandbox, Plan& plan) {
  const ListDescription& list = listOf(plan.command);
  plan.stop = sandbox.run(std::string(list.fileName), false, [&](PackContext& context) {
    const ListPackPlan pack = planListPack(context.files(), context.settings.dataDirectory, list);
    // The frame's own report of the stop gives the lines voziza writes there.
    if (pack.stop) stopPack(*pack.stop);
    plan.bases.push_back(basePlanOf(context, pack));
  });
}

}  // namespace voziza
