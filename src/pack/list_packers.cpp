#include "pack/list_packers.h"

namespace voziza {

void packBulletinList(PackContext&) {}
void packDoorList(PackContext&) {}
void packFileBaseList(PackContext&) {}
void packMessageBaseList(PackContext&) {}

}  // namespace voziza
