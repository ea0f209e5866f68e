// What the file base packer makes sure of before it changes anything, and
// how it tests whether the file an entry names is on disk.
//
// Once ZPFILES.n has been renamed to its backup, a failure can only end the
// run half way and leave the repair to VUROZURI.EXE. Whatever the sizes,
// counts and names on disk can show in advance is therefore looked at first,
// and a base that would fail is refused with the file named and nothing
// changed (a stop, pack/stop.h).
#pragma once

#include <string>
#include <string_view>

#include "pack/pack_context.h"

namespace voziza {

// Refuses a run over every base when ZPFBASE.DAT counts more bases than DOS
// file names allow, before any base is packed.
void checkFileBaseCount(PackContext& context);

// Refuses a file base number that no DOS file name can carry, before a
// journal is written.
void checkFileBaseNumber(unsigned base);

// The checks of a run of packFileBases before it changes anything, so that
// its "nothing was changed" holds for the whole run:
// - one base (selectedFileBase n >= 1): n above 999 (checkFileBaseNumber),
//   and "there is no file base n" when ZPFILES.n does not exist: a base
//   number the board does not have leaves no journal behind;
// - every base: more than 999 (checkFileBaseCount), then
//   checkFileBaseBeforeChange for each base whose ZPFILES.n exists. A base
//   without it is left to the missing-file stop when the run comes to it.
void checkFileBasesBeforeChange(PackContext& context);

// Stops the pack with the board's missing-file stop, the stage-1 journal
// kept, when ZPFILES.n does not exist.
void checkFileBaseExists(PackContext& context, unsigned base);

// Refuses base `base` when its pack would stop half way: FILES.REP or
// ZPFILESN.n is already there (left over from an earlier pack), ZPFILES.n has
// a twin in other letter case (twin_names.h), ZPFILES.n is shorter than its
// record count says, or the count is above 32,767.
// ZPFILES.n must exist; it is only read.
void checkFileBaseBeforeChange(PackContext& context, unsigned base);

}  // namespace voziza
