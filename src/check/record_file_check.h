// The check that every record file of the board gets before its records are
// looked at: it exists and is a file, it can be read, its count in bytes 0-1
// is at most 32,767, and it is long enough for the records its count claims.
// These are the conditions under which the packs refuse a file, or voziza's
// start-up fails on it.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>

#include "check/data_directory.h"
#include "check/findings.h"
#include "store/board_files.h"

namespace voziza {

struct RecordFileRule {
  std::string name;        // "ZPFILES.3"
  std::size_t recordSize;  // 210
  std::string recordWord;  // what one record is called: "entry"
  // Start-up reads the count: a missing file or one shorter than 2 bytes
  // keeps voziza from starting at all.
  bool readAtStartUp = false;
  // Record 0 must be there whole even when the count is 0 (the user pack
  // reads ZPUSER.DAT so).
  bool wholeHeader = false;
  std::string missingMeans;  // what a missing file stops: "voziza F stops at file base 3 ..."
  std::string damagedMeans;  // what a damaged one stops: "voziza F refuses this base"
};

struct RecordFileState {
  bool exists = false;    // an entry of that name exists (it may be a directory)
  bool counted = false;   // the count could be read
  bool readable = false;  // the count is within limits and every record can be read
  std::uint16_t count = 0;
  std::uint64_t size = 0;
};

// Adds a damaged finding for each condition that fails and returns what
// could be read.
RecordFileState checkRecordFile(DataDirectory& data, Findings& findings,
                                const RecordFileRule& rule);

}  // namespace voziza
