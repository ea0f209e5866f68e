// What the user base packer checks before its first rename, so that nothing
// it can see in advance stops it half way with the board's files renamed.
#pragma once

#include <cstdint>

#include "pack/pack_context.h"

namespace voziza {

// Stops the pack (pack/stop.h), the stage-1 journal written, when it could
// not finish:
//  - more message bases than DOS names allow (999), or a leftover USER.REP
//    or INDEXn.REP that a rename would run into: refused;
//  - a ZPINDEX.n that does not exist: the board's own missing-index stop,
//    which keeps the journal so that the repair program runs first;
//  - ZPUSER.DAT or a ZPINDEX.n beside a twin in other letter case
//    (twin_names.h): refused;
//  - more than 32,767 users, a ZPUSER.DAT shorter than its count says, or a
//    ZPINDEX.n without an entry for every user (shorter than 3 x (N + 1)
//    bytes) or that is no file: refused.
// A refusal names the file; the journal goes with it and nothing has been
// changed. Returns when all is well.
void checkUserBaseBeforeChange(PackContext& context, std::uint16_t userCount);

}  // namespace voziza
