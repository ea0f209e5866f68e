// Carries out the plan of a list pack (list_pack_plan.h) whose checks all
// passed, in the order that keeps the old list safe: the list file becomes
// ZPOLD.DAT, the new list is created with the old one's owner (file_owners.h)
// and written record by record (new_list.h) while the base files move and
// go step by step, then the new list and the data directory are flushed, and
// only then is ZPOLD.DAT, the only other copy of the list, erased.
//
// It decides nothing. A failure is a fatal error at that file operation;
// from the first rename on until ZPOLD.DAT is gone, Settings::oldListKept is
// 1, so that the fatal report advises the repair program, which finishes or
// undoes the pack. The list packs write no repair journal, take no other
// backup, check no free space and draw nothing.
#pragma once

#include "pack/list/list_pack_plan.h"
#include "pack/pack_context.h"

namespace voziza {

void executeListPack(PackContext& context, const ListPackPlan& plan);

}  // namespace voziza
