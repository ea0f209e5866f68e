/*
 * Walks the file bases that the list counts and hands each base's entry file to the record file
 * check, worded for what voziza F, and where it applies voziza K, does about a fault. With no base
 * to walk, the check shrinks to the existence and length of the first entry file.
 */
#include "check/file_base_check.h"

#include "check/record_file_check.h"
#include "check/wording.h"
#include "platform/kit_text.h"
#include "store/board_files.h"
#include "store/file_entry_file.h"

namespace voziza {

// The three cases exclude each other, so one call adds at most one finding. A file of 1 byte is
// reported and one of 2 bytes passes; the value of the count is not looked at.
void checkStartUpCount(DataDirectory& data, Findings& findings, const std::string& name) {
  const EntryKind kind = data.kind(name);
  if (kind == EntryKind::kNone) {
    findings.add(FindingCode::kFileMissing, name,
                 "does not exist; voziza cannot start (runtime error 2)");
  } else if (kind == EntryKind::kFile && data.size(name) < 2) {
    findings.add(FindingCode::kRecordCountMissing, name,
                 "is too short for its record count; voziza cannot start (runtime error 100)");
  } else if (kind == EntryKind::kDirectory) {
    findings.add(FindingCode::kFileIsDirectory, name,
                 "is a directory, not a file; voziza cannot start");
  }
}

void checkFileBases(DataDirectory& data, Findings& findings, const ListState& fileBases) {
  // A list whose count could not be read is treated like a list of no bases.
  const unsigned count = fileBases.count ? *fileBases.count : 0;
  if (count == 0) {
    checkStartUpCount(data, findings, fileEntriesName(1));
    return;
  }
  const ListPackTouches touches = listPackTouches(fileBases);
  const unsigned checked = count < kMostBases ? count : kMostBases;
  for (unsigned base = 1; base <= checked; ++base) {
    const std::string number = numberText(base);
    std::string listPack;
    // Bases count from 1 and the flags from 0: base 3 is at index 2. An unreadable list leaves the
    // clause about voziza K empty.
    if (fileBases.readable && touches.touched[base - 1]) {
      listPack = touches.erased[base - 1] ? "voziza K must erase it and refuses"
                                          : "voziza K must renumber it and refuses";
    }
    RecordFileRule rule{
        fileEntriesName(base),
        kFileEntrySize,
        "entry",
        base == 1,
        false,
        clauses(
            {"voziza F stops at file base " + number + " and leaves its repair journal", listPack}),
        "voziza F refuses to pack file base " + number};
    checkRecordFile(data, findings, rule);
  }
}

}  // namespace voziza
