// The list packers (commands B, D, K and L): each rewrites one of the
// board's four lists without its deleted records; K and L also renumber or
// erase the data files of the bases the list describes. They share one
// algorithm (list_pack.h), which refuses a damaged list or base before it
// changes anything.
#pragma once

#include "pack/list/list_pack.h"
#include "pack/pack_context.h"

namespace voziza {

void packBulletinList(PackContext& context);
void packDoorList(PackContext& context);
void packFileBaseList(PackContext& context);
void packMessageBaseList(PackContext& context);

// The four lists as the shared algorithm sees them: each one's file, its
// records' deletion test and the base data files it moves. The repair
// program finishes an interrupted list pack through them, with the very
// records the packer writes, and voziza-check plans a list pack with them.
const ListDescription& bulletinList();
const ListDescription& doorList();
const ListDescription& fileBaseList();
const ListDescription& messageBaseList();

}  // namespace voziza
