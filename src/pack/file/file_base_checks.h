// What the file base packer makes sure of before it changes anything.
//
// Once ZPFILES.n has been renamed to its backup, a failure can only end the
// run half way and leave the repair to VUROZURI.EXE. Whatever the sizes,
// counts and names on disk can show in advance is therefore looked at first,
// and a base that would fail is refused with the file named and nothing
// changed. Each check gives its stop as a value (pack/stop.h), nothing when
// the base passes; a file that cannot be read or a directory that cannot be
// listed ends the run with a RuntimeError. Nothing is changed.
#pragma once

#include <cstdint>
#include <optional>
#include <string>

#include "pack/stop.h"
#include "platform/file_system.h"

namespace voziza {

// The checks of a run before it packs its first base, so that its "nothing
// was changed" holds for the whole run:
// - one base (`selectedBase` n >= 1): n above 999 (fileBaseNumberStop), and
//   "there is no file base n" when ZPFILES.n does not exist: a base number
//   the board does not have leaves no journal behind;
// - every base (`selectedBase` 0): ZPFBASE.DAT counting more than 999 bases,
//   then fileBaseStop for each base whose ZPFILES.n exists. A base without
//   it is left to the missing-file stop when the run comes to it.
std::optional<Stop> fileBaseRunStop(FileSystem& files, const std::string& dataDirectory,
                                    unsigned selectedBase, unsigned fileBaseCount);

// A file base number that no DOS file name can carry.
std::optional<Stop> fileBaseNumberStop(unsigned base);

// FILES.REP or ZPFILESN.n already there (left over from an earlier pack), or
// ZPFILES.n with a twin in other letter case (twin_names.h).
std::optional<Stop> fileBaseLeftoverStop(FileSystem& files, const std::string& dataDirectory,
                                         unsigned base);

// ZPFILES.n of `bytes` bytes that counts `count` records in its bytes 0-1
// (nothing when it is too short to hold a count): shorter than its count
// says, or a count above 32,767.
std::optional<Stop> fileEntriesShapeStop(unsigned base, std::uint64_t bytes,
                                         std::optional<std::uint16_t> count);

// Both of the above for base `base`, whose ZPFILES.n must exist; it is only
// read.
std::optional<Stop> fileBaseStop(FileSystem& files, const std::string& dataDirectory,
                                 unsigned base);

}  // namespace voziza
