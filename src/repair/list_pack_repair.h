// The repair of an interrupted list pack (commands B, D, K and L), which
// writes no journal: ZPOLD.DAT holds the whole old list until the very end.
//
// The old list, read through the pack's own loop (pack/list/list_loop.h),
// tells every base's old and new number, and so every file operation of the
// loop over the base data files; the names on disk tell how many were done
// (list_progress.h). The list under its own name is absent, a partial new
// list (record 0 zero, the first new records), or the complete new list.
//
// Which of the four lists ZPOLD.DAT was is the one whose file and base files
// fit such a state. Where it fits several, the one whose files show the
// pack's work is taken: its list file holds the first live records of
// ZPOLD.DAT read as that list, or its base files were moved or erased as the
// loop does. Only a true tie asks for --list.
//
// Once a base file was moved or erased there is no way back: the pack is
// finished from the old list, the new list written with the very records
// the packer writes (pack/list/new_list.h). When none was and the new list
// is not complete, the old list gets its name back. ZPOLD.DAT is deleted
// last, after a flush.
#pragma once

#include <optional>
#include <string>

#include "repair/data_directory.h"
#include "repair/repair_plan.h"

namespace voziza::repair {

// The plan when ZPOLD.DAT exists. `listName` (ZPBLTS.DAT, ...), when given,
// says which list it was. Throws Refusal when no list fits, or more than one
// and the repair would differ.
RepairPlan planListPackRepair(DataDirectory& directory, const std::optional<std::string>& listName);

// The list of that file name, or nullptr.
const ListDescription* listNamed(const std::string& fileName);

}  // namespace voziza::repair
