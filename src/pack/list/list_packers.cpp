/*
 * Runs each list command through one shared path, plan first and execution second, with only the
 * list description differing.
 */
#include "pack/list/list_packers.h"

#include "pack/list/list_description.h"
#include "pack/list/list_pack_execution.h"
#include "pack/list/list_pack_plan.h"
#include "pack/stop.h"

namespace voziza {
namespace {

void packList(PackContext& context, const ListDescription& list) {
  const ListPackPlan plan = planListPack(context.files(), context.settings.dataDirectory, list);
  // A stop ends the run here, so executeListPack gets only plans whose checks all passed.
  if (plan.stop) stopPack(*plan.stop);
  executeListPack(context, plan);
}

}  // namespace

void packBulletinList(PackContext& context) {
  packList(context, bulletinList());
}

void packDoorList(PackContext& context) {
  packList(context, doorList());
}

void packFileBaseList(PackContext& context) {
  packList(context, fileBaseList());
}

void packMessageBaseList(PackContext& context) {
  packList(context, messageBaseList());
}

}  // namespace voziza
