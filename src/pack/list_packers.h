// The list packers (commands B, D, K and L): each rewrites one of the
// board's four lists without its deleted records; K and L also renumber or
// erase the data files of the bases the list describes. They share one
// algorithm (list_pack.h), which refuses a damaged list or base before it
// changes anything.
#pragma once

#include "pack/list_pack.h"
#include "pack/pack_context.h"

namespace voziza {

// What each list pack works on: its file, its records' deletion test and the
// base data files it moves. The read-only planner of voziza-check reads the
// lists through these too.
ListDescription bulletinList();
ListDescription doorList();
ListDescription fileBaseList();
ListDescription messageBaseList();

void packBulletinList(PackContext& context);
void packDoorList(PackContext& context);
void packFileBaseList(PackContext& context);
void packMessageBaseList(PackContext& context);

}  // namespace voziza
