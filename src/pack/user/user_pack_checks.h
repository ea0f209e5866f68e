// What a user base pack checks before its first rename, so that nothing it
// can see in advance stops it half way with the board's files renamed. The
// plan (user_pack_plan.h) makes these checks; they only read.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "pack/stop.h"
#include "platform/file_system.h"

namespace voziza {

// What the checks found: the stop, or the lengths of the files the pack
// rewrites, measured on the way.
struct UserBaseCheck {
  std::optional<Stop> stop;
  std::uint64_t userFileBytes = 0;            // ZPUSER.DAT
  std::vector<std::uint64_t> mailIndexBytes;  // ZPINDEX.1 onwards
};

// Checks the user base in `dataDirectory` (which ends in a backslash),
// whose ZPUSER.DAT counts `userCount` users, with `messageBaseCount` mail
// indexes, in the order the pack would meet the faults (its renames first,
// then its reads).
// The stop it finds first:
//  - more message bases than DOS names allow (999), or a leftover USER.REP
//    or INDEXn.REP that a rename would run into: refused;
//  - a ZPINDEX.n that does not exist: the board's own missing-index stop,
//    whose stage-1 journal stays so that the repair program runs first;
//  - ZPUSER.DAT or a ZPINDEX.n beside a twin in other letter case
//    (twin_names.h): refused;
//  - more than 32,767 users, a ZPUSER.DAT shorter than its count says, or a
//    ZPINDEX.n without an entry for every user (shorter than 3 x (N + 1)
//    bytes) or that is no file: refused.
// A refusal names the file. The lengths are complete only when nothing
// stops the pack. A file that cannot be looked at ends the run with a
// RuntimeError.
UserBaseCheck checkUserBaseBeforeChange(FileSystem& files, const std::string& dataDirectory,
                                        unsigned messageBaseCount, std::uint16_t userCount);

}  // namespace voziza
