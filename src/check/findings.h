// What the integrity check finds on a board, each finding with its code, its
// severity, the file and the records it concerns, and what it means for the
// packs.
#pragma once

#include <cstddef>
#include <cstdint>
#include <span>
#include <string>
#include <vector>

#include "platform/exit_codes.h"

namespace voziza {

enum class Severity {
  kDamaged,       // a pack would refuse or fail, or voziza would not run at all
  kInconsistent,  // the board's files disagree, and a pack will repair it
  kNote,          // worth knowing; nothing stops and nothing is repaired
};

// "damaged", "inconsistent", "note".
const char* severityName(Severity severity);

// Every kind of finding. Its code is what scripts and monitoring key on, in
// the JSON document and at the end of each line of the readable report, so a
// code is never renamed and never given to another kind; a kind that goes
// keeps its code unused. The severity belongs to the kind: a fault that is
// damage in one place and a note in another is two kinds.
enum class FindingCode {
  // Damaged.
  kJournalPresent,           // VUROZURI.DAT is there
  kIndexCommandInterrupted,  // MAILUNDO.DAT is there
  kFileMissing,              // a file the board or a pack needs
  kFileIsDirectory,          // a directory in a data file's place
  kFileUnreadable,           // it cannot be opened or read
  kRecordCountMissing,       // shorter than its 2-byte count
  kRecordCountAboveLimit,    // a count above 32,767
  kRecordFileShort,          // too short for the records its count says
  kBaseCountAboveLimit,      // a list of more bases than DOS names carry
  kTextRangeDamaged,         // a kept message's text outside ZPMSG.n
  kTextsTooLarge,            // more text than headers can point into
  kMailIndexShort,           // no entry for every user
  kUserPackLeftover,         // USER.REP, INDEXn.REP of a listed base
  kMessagePackLeftover,      // HEADER.REP, MSG.REP, INDEX.REP, ...
  kFilePackLeftover,         // FILES.REP, ZPFILESN.n of a listed base
  kListPackLeftover,         // ZPOLD.DAT
  // Inconsistent.
  kUsersOutOfOrder,
  kLetterIndexOutOfStep,
  kMailIndexCountDiffers,  // its count of entries is not the user count
  kMailPointersBeyondBase,
  // Notes.
  kDeletedTextRangeDamaged,  // the pack drops it unread
  kUnlistedBaseFile,         // ZPFILES.7 where the list has 3 bases
  kBaseFileBadNumber,        // ZPINDEX.01, which no base has
  kUnlistedPackLeftover,     // INDEXn.REP, ZPFILESN.n of no listed base
  kListMissing,              // no bulletin or door list: only B or D refuse
  // Damaged.
  kTwinNames,                // ZPUSER.DAT beside zpuser.dat
  kDataDirectoryUnwritable,  // no entry can be created, renamed or deleted there
  // Archive.
  kUndoInterrupted,           // PACKUNDO.DAT is there (damaged)
  kArchiveFolderHalfWritten,  // a folder of the archive that vurozuri finishes or drops (note)
  kArchiveFolderMismatch,     // a folder whose files are not as its manifest says (note)
  // A new kind goes here, at the end, with its line at the end of the table
  // in findings.cpp and the name of the last kind there.
};

struct FindingKind {
  FindingCode code;
  const char* key;  // "record-file-short"
  Severity severity;
};

// Every kind, in the order of FindingCode.
std::span<const FindingKind> findingKinds();
const FindingKind& findingKind(FindingCode code);

struct Finding {
  FindingCode code;
  Severity severity;  // the kind's
  // Its name in the data directory ("ZPFILES.3"); empty for the data
  // directory itself.
  std::string file;
  // The records it concerns, ascending (record 0 is a file's header);
  // empty when it concerns the file as a whole.
  std::vector<std::uint32_t> records;
  std::string problem;  // what is wrong, and what it means for the packs

  const char* codeKey() const { return findingKind(code).key; }
};

// The exit codes of voziza-check.
namespace check_exit {
constexpr int kClean = 0;                  // nothing damaged or inconsistent
constexpr int kInconsistent = 1;           // something inconsistent, nothing damaged
constexpr int kDamaged = 2;                // something damaged
constexpr int kNoBoard = 3;                // the board or its start-up files cannot be read
constexpr int kUsage = exit_code::kUsage;  // the command line is wrong
}  // namespace check_exit

class Findings {
 public:
  void add(FindingCode code, std::string file, std::string problem,
           std::vector<std::uint32_t> records = {});

  // In the order they were found.
  const std::vector<Finding>& all() const { return findings_; }
  // Damaged first, then inconsistent, then notes; each in the order found.
  std::vector<Finding> bySeverity() const;
  std::size_t count(Severity severity) const;
  // kDamaged, kInconsistent or kClean.
  int exitCode() const;

 private:
  std::vector<Finding> findings_;
};

}  // namespace voziza
