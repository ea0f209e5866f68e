// The pack of one file base as its plan (file_base_plan.h) says, in the
// board's safe order of steps:
//  1. the stops of the plan before the journal (nothing is written);
//  2. the stage-1 journal; the board's existence test of ZPFILES.n (the
//     missing-file stop keeps the journal);
//  3. the board's free-space test, against the free space now; the plan's
//     refusals (a stop deletes the journal);
//  4. the stage-2 journal; ZPFILES.n renamed to FILES.REP;
//  5. ZPFILESN.n written from FILES.REP in the plan's order: record 0 all
//     zero but the count, right after it the kept entries as records 1, 2,
//     ...; flushed to the disk and given FILES.REP's owner;
//  6. ZPFILESN.n renamed to ZPFILES.n and the directory flushed, so that a
//     power cut never leaves the base with neither its old nor its new
//     entries; journalActive cleared; FILES.REP and the journal deleted.
// A stop ends the pack through stopPack; any other failure is fatal, and
// from the stage-1 journal on the report advises the repair program.
//
// The plan must be of the board as it is: ZPFILES.n is only read once more,
// whole, from FILES.REP. When the board has changed its count since the
// plan was made, the run ends with a fatal error while FILES.REP still holds
// every entry, so that no entry added meanwhile is lost.
#pragma once

#include "pack/file/file_base_plan.h"
#include "pack/file/file_pack_progress.h"
#include "pack/pack_context.h"

namespace voziza {

// Carries out the plan on the board of `context`, telling `progress` where
// it is. It decides nothing the plan has decided. `lastOfRun`: no base is
// packed after this one, so that what the file system keeps for name
// lookups can go once the base's last file is created.
void executeFileBase(PackContext& context, const FileBasePlan& plan, bool lastOfRun,
                     FilePackProgress& progress);

}  // namespace voziza
