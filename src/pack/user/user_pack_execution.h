// Carrying out the plan of a user base pack (user_pack_plan.h): the file
// operations, in the order that keeps the board's files safe, with the
// journal that tells the repair program where a crash met the pack.
#pragma once

#include "pack/pack_context.h"
#include "pack/user/user_pack_plan.h"
#include "pack/user/user_pack_progress.h"

namespace voziza {

// Packs the user base in the plan's data directory (the run's, in
// `context`) as the plan says; the plan must not stop. Its steps:
//  1. the stage-1 journal (kind 1, the plan's journal base), journalActive 1;
//  2. the board's free-space test once more, now that the journal is
//     written: the free space may have gone since the plan was made. Too
//     little stops the pack with the disk-space stop, nothing renamed;
//  3. ZPUSER.DAT renamed to USER.REP and every ZPINDEX.n to INDEXn.REP;
//  4. the stage-2 journal (1, 0, 0, 2, 0);
//  5. the new ZPUSER.DAT: the kept users copied whole from USER.REP in the
//     plan's order, then record 0 with the count, the letter index and the
//     count + 1; flushed to disk;
//  6. per message base a new ZPINDEX.n: entry i the old entry of the user
//     who became record i, then the count; flushed to disk;
//  7. the directory flushed, journalActive 0, the backups deleted, then the
//     journal.
// Every new file gets the owner of the file it replaces (file_owners.h). A
// failed file operation ends the run with a RuntimeError: while the journal
// marks the work (journalActive 1, up to step 7), the report advises the
// repair program. `progress` is told every step as it comes.
void executeUserPack(PackContext& context, const UserPackPlan& plan, UserPackProgress& progress);

}  // namespace voziza
