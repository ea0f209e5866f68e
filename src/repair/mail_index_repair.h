// The repair of an interrupted mail index command (H, A or X), from its work
// file MAILUNDO.DAT (store/mail_index_undo.h).
//
// The command writes the work file whole and flushes it before its first
// write to a mail index, and deletes it only once every index it changed is
// on the disk. So a complete work file holds, for every index the command
// may have changed, its old length and every byte it overwrites: putting
// those back undoes whatever part of the command was done. A work file that
// is short or torn was being written when the command stopped, and no index
// was touched yet: it is deleted. Either way the work file goes last, after
// every index it names is flushed, so that an interrupted repair is taken
// up again by the next run.
#pragma once

#include "repair/data_directory.h"
#include "repair/repair_plan.h"

namespace voziza::repair {

// Whether an entry of the work file's name (a directory too) is there.
bool hasMailIndexWorkFile(DataDirectory& directory);

// The plan when the work file is there. Throws Refusal for a directory,
// bytes that no command writes, or a mail index that is missing or shorter
// than it was before the command, which only lengthens them.
RepairPlan planMailIndexRepair(DataDirectory& directory);

}  // namespace voziza::repair
