// The list packers (commands B, D, K and L): each rewrites one of the
// board's four lists without its deleted records; K and L also renumber or
// erase the data files of the bases the list describes. They share one
// algorithm (list_pack.h), which refuses a damaged list or base before it
// changes anything.
#pragma once

#include "pack/list_pack.h"
#include "pack/pack_context.h"

namespace voziza {

void packBulletinList(PackContext& context);
void packDoorList(PackContext& context);
void packFileBaseList(PackContext& context);
void packMessageBaseList(PackContext& context);

// The four lists as the shared algorithm sees them. The repair program reads
// an interrupted list pack through them, so that it finishes the pack with
// the very records the packer writes.
const ListDescription& bulletinList();
const ListDescription& doorList();
const ListDescription& fileBaseList();
const ListDescription& messageBaseList();

}  // namespace voziza
