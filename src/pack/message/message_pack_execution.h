// The pack of one message base, carried out as its plan (message_pack_plan.h)
// says. It decides nothing: which messages are copied, their new numbers and
// every user's new mail index entry are the plan's. It does the file
// operations in the board's safe order:
//  1. the stage-1 journal (kind 3, the base), and the board's own free-space
//     test: the board's figure against the free space, now;
//  2. ZPHEADER.n, ZPMSG.n and ZPINDEX.n renamed to HEADER.REP, MSG.REP and
//     INDEX.REP, and the stage-2 journal;
//  3. HEADER.DAT and MSG.DAT written from the backups, the kept messages
//     back to back, each new file given the owner of the one it replaces,
//     flushed to disk and renamed to ZPHEADER.n and ZPMSG.n;
//  4. the new ZPINDEX.n written from the plan's entries and flushed;
//  5. the data directory flushed, then the backups and the journal deleted.
// A crash anywhere leaves the journal that tells the repair program what to
// do. A failed file operation ends the run with a RuntimeError (the journal
// stays); so does a disk that fills up although the free space said
// otherwise.
//
// `progress` is told each step at the point where the board's panels change
// (message_pack_progress.h).
#pragma once

#include "pack/message/message_pack_plan.h"
#include "pack/message/message_pack_progress.h"
#include "pack/pack_context.h"

namespace voziza {

// Packs the base of `plan`, which has no stop. Stops the run with the board's
// disk-space stop when the free space has become less than the board's
// figure since the plan.
void executeMessageBase(PackContext& context, const MessageBasePlan& plan,
                        MessagePackProgress& progress);

}  // namespace voziza
