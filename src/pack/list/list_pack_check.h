// The check before change of a list pack: everything that would stop the
// loop of packList half way and that names, sizes and counts show in
// advance. A failed check refuses the pack (Stop::refused, pack/stop.h), one
// console line that names the file and the reason, exit code 1, before any
// file has been changed:
//  - the list file does not exist (or is a directory);
//  - ZPOLD.DAT exists: it may hold the only copy of a list;
//  - the list file has a twin in other letter case (twin_names.h), which the
//    new list would be written into;
//  - the list is too short for its count, or its count is above 32,767;
//  - the list is shorter than its count of records says;
//  - for a list of bases: a data file that the loop would move or erase
//    does not exist (or is a directory), or a rename target exists. The
//    loop is played over the names, so a target that the renumbering itself
//    frees earlier in the loop counts as free.
// It only reads: the list is opened read-only, the base files only looked up.
#pragma once

#include "pack/list/list_pack.h"

namespace voziza {

void checkListBeforeChange(PackContext& context, const ListDescription& list);

}  // namespace voziza
