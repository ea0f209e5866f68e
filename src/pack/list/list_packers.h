// The list packers (commands B, D, K and L): each rewrites one of the
// board's four lists without its deleted records; K and L also renumber or
// erase the data files of the bases the list describes. Each is its plan
// (list_pack_plan.h), which refuses a damaged list or base before anything
// changes, and the plan's execution (list_pack_execution.h).
#pragma once

#include "pack/list/list_description.h"
#include "pack/pack_context.h"

namespace voziza {

// A stop of the plan ends the run through the program frame's report of
// stops (pack/stop.h).
void packBulletinList(PackContext& context);
void packDoorList(PackContext& context);
void packFileBaseList(PackContext& context);
void packMessageBaseList(PackContext& context);

}  // namespace voziza
