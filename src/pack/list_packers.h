// The list packers (commands B, D, K and L): each rewrites one of the
// board's four lists without its deleted records; K and L also renumber or
// erase the data files of the bases the list describes. They share one
// algorithm (list_pack.h), which refuses a damaged list or base before it
// changes anything.
#pragma once

#include "pack/pack_context.h"

namespace voziza {

void packBulletinList(PackContext& context);
void packDoorList(PackContext& context);
void packFileBaseList(PackContext& context);
void packMessageBaseList(PackContext& context);

}  // namespace voziza
