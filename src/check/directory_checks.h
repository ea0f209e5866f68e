// The checks of the data directory as a whole: the repair journal of an
// unfinished pack, the backup and work files that an earlier pack left, and
// data files of bases that no list names.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "check/data_directory.h"
#include "check/findings.h"

namespace voziza {

// What VUROZURI.DAT says, when it is there.
struct JournalState {
  bool isDirectory = false;
  std::vector<std::uint8_t> bytes;  // its first five bytes at most
  // Set when the bytes are a journal that voziza writes.
  std::optional<int> kind;  // 1 user base, 2 file base, 3 message base
  std::optional<int> baseNumber;
  std::optional<int> stage;  // 1 or 2
  std::string description;   // which pack it marks and how far it got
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

}  // namespace voziza
