// The list packers (commands B, D, K and L): each rewrites one of the
// board's four lists without its deleted records; K and L also renumber or
// erase the data files of the bases the list describes.
#pragma once

#include "pack/pack_context.h"

namespace voziza {

void packBulletinList(PackContext& context);
void packDoorList(PackContext& context);
void packFileBaseList(PackContext& context);
void packMessageBaseList(PackContext& context);

}  // namespace voziza
