// The checks of the data directory as a whole: the repair journal of an
// unfinished pack, the backup and work files that an earlier pack left, data
// files of bases that no list names, names that DOS cannot tell apart, and
// whether the packs may change the directory at all.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "check/data_directory.h"
#include "check/findings.h"
#include "store/journal_file.h"

namespace voziza {

// What VUROZURI.DAT says, when it is there.
struct JournalState {
  JournalReading reading;
  std::string description;  // which pack it marks and how far it got
};

// VUROZURI.DAT: while it exists voziza refuses to run, so it is damage that
// only the repair program mends; the finding says which pack it marks.
std::optional<JournalState> checkJournal(DataDirectory& data, Findings& findings);

// The packs' backup and work files (USER.REP, INDEXn.REP, HEADER.REP, MSG.REP,
// INDEX.REP, HEADER.DAT, MSG.DAT, FILES.REP, ZPFILESN.n, ZPOLD.DAT): each may
// hold the only copy of data, and a pack refuses to run into it. One of a
// base that the lists no longer name is a note. A count that could not be
// read counts every base as named.
void checkLeftoverFiles(DataDirectory& data, Findings& findings,
                        std::optional<std::uint16_t> fileBaseCount,
                        std::optional<std::uint16_t> messageBaseCount);

// ZPFILES.n, ZPHEADER.n, ZPMSG.n and ZPINDEX.n of a number that the list does
// not reach: no pack looks at them, but a base added under that number would
// take them over. Start-up's ZPFILES.1 and ZPHEADER.1 are always in use.
void checkUnlistedBaseFiles(DataDirectory& data, Findings& findings,
                            std::optional<std::uint16_t> fileBaseCount,
                            std::optional<std::uint16_t> messageBaseCount);

// Two or more entries that DOS takes for one name (ZPUSER.DAT beside
// zpuser.dat), of a file that a pack renames away and writes anew: the pack
// refuses while they are there, since its new file would land in the twin.
// The finding names the packs that refuse. A count that could not be read
// counts every base as named.
void checkTwinNames(DataDirectory& data, Findings& findings,
                    std::optional<std::uint16_t> fileBaseCount,
                    std::optional<std::uint16_t> messageBaseCount);

// A data directory in which this user may not create, rename or delete
// entries: every pack does all three there, so each would end with Runtime
// error 5. Nothing is found when the question cannot be answered.
void checkDataDirectoryWritable(DataDirectory& data, Findings& findings);

}  // namespace voziza
