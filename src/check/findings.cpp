/*
 * Holds the table that gives each finding code its key and severity, and the collection that the
 * checks append to. Adding a finding looks its severity up by the code's numeric value, so the
 * order of the table matters and is checked at compile time. The sorted view, the counts and the
 * exit code are worked out from the stored findings at each call.
 */
#include "check/findings.h"

#include <algorithm>
#include <array>

namespace voziza {
namespace {

using enum FindingCode;
// These keep the rows of the table short. check_exit has constants named kDamaged and
// kInconsistent too, which is why exitCode qualifies them.
constexpr Severity kDamaged = Severity::kDamaged;
constexpr Severity kInconsistent = Severity::kInconsistent;
constexpr Severity kNote = Severity::kNote;

// The codes are published (README, voziza-check(1)): see findings.h before
// changing one.
constexpr std::array kKinds{
    FindingKind{kJournalPresent, "journal-present", kDamaged},
    FindingKind{kIndexCommandInterrupted, "index-command-interrupted", kDamaged},
    FindingKind{kFileMissing, "file-missing", kDamaged},
    FindingKind{kFileIsDirectory, "file-is-directory", kDamaged},
    FindingKind{kFileUnreadable, "file-unreadable", kDamaged},
    FindingKind{kRecordCountMissing, "record-count-missing", kDamaged},
    FindingKind{kRecordCountAboveLimit, "record-count-above-limit", kDamaged},
    FindingKind{kRecordFileShort, "record-file-short", kDamaged},
    FindingKind{kBaseCountAboveLimit, "base-count-above-limit", kDamaged},
    FindingKind{kTextRangeDamaged, "text-range-damaged", kDamaged},
    FindingKind{kTextsTooLarge, "texts-too-large", kDamaged},
    FindingKind{kMailIndexShort, "mail-index-short", kDamaged},
    FindingKind{kUserPackLeftover, "user-pack-leftover", kDamaged},
    FindingKind{kMessagePackLeftover, "message-pack-leftover", kDamaged},
    FindingKind{kFilePackLeftover, "file-pack-leftover", kDamaged},
    FindingKind{kListPackLeftover, "list-pack-leftover", kDamaged},
    FindingKind{kUsersOutOfOrder, "users-out-of-order", kInconsistent},
    FindingKind{kLetterIndexOutOfStep, "letter-index-out-of-step", kInconsistent},
    FindingKind{kMailIndexCountDiffers, "mail-index-count-differs", kInconsistent},
    FindingKind{kMailPointersBeyondBase, "mail-pointers-beyond-base", kInconsistent},
    FindingKind{kDeletedTextRangeDamaged, "deleted-text-range-damaged", kNote},
    FindingKind{kUnlistedBaseFile, "unlisted-base-file", kNote},
    FindingKind{kBaseFileBadNumber, "base-file-bad-number", kNote},
    FindingKind{kUnlistedPackLeftover, "unlisted-pack-leftover", kNote},
    FindingKind{kListMissing, "list-missing", kNote},
    FindingKind{kTwinNames, "twin-names", kDamaged},
    FindingKind{kDataDirectoryUnwritable, "data-directory-unwritable", kDamaged},
    FindingKind{kUndoInterrupted, "undo-interrupted", kDamaged},
    FindingKind{kArchiveFolderHalfWritten, "archive-folder-half-written", kNote},
    FindingKind{kArchiveFolderMismatch, "archive-folder-mismatch", kNote},
};

// Row i must hold the code whose value is i, or findingKind would return another kind's row. A
// swapped, doubled or skipped row makes the build fail.
constexpr bool inCodeOrder() {
  for (std::size_t i = 0; i < kKinds.size(); ++i) {
    if (static_cast<std::size_t>(kKinds[i].code) != i) return false;
  }
  return true;
}
static_assert(inCodeOrder(), "kKinds holds every FindingCode once, in the enum's order");
// The loop above sees only the rows that are there: 30 rows in order would pass even if the enum
// had a 31st code. Naming the last kind closes that gap.
static_assert(kKinds.back().code == kArchiveFolderMismatch, "the last FindingCode is in kKinds");

}  // namespace

const char* severityName(Severity severity) {
  switch (severity) {
    case Severity::kDamaged:
      return "damaged";
    case Severity::kInconsistent:
      return "inconsistent";
    case Severity::kNote:
      return "note";
  }
  // Reached only by a value that is no enumerator. With no default case, compilers can warn when a
  // new severity lacks its word.
  return "";
}

std::span<const FindingKind> findingKinds() {
  return kKinds;
}

const FindingKind& findingKind(FindingCode code) {
  return kKinds[static_cast<std::size_t>(code)];
}

void Findings::add(FindingCode code, std::string file, std::string problem,
                   std::vector<std::uint32_t> records) {
  // The severity comes from the table and not from the caller, so one code cannot appear with two
  // severities.
  findings_.push_back(Finding{code, findingKind(code).severity, std::move(file), std::move(records),
                              std::move(problem)});
}

std::vector<Finding> Findings::bySeverity() const {
  std::vector<Finding> sorted = findings_;
  // The sort must be stable to keep findings of one severity in the order found. It also relies on
  // Severity being declared from worst to mildest.
  std::stable_sort(sorted.begin(), sorted.end(), [](const Finding& a, const Finding& b) {
    return static_cast<int>(a.severity) < static_cast<int>(b.severity);
  });
  return sorted;
}

std::size_t Findings::count(Severity severity) const {
  return static_cast<std::size_t>(
      std::count_if(findings_.begin(), findings_.end(),
                    [severity](const Finding& f) { return f.severity == severity; }));
}

// The worst severity present decides: one damaged finding among five inconsistent ones gives 2,
// and notes alone give 0.
int Findings::exitCode() const {
  if (count(Severity::kDamaged) > 0) return check_exit::kDamaged;
  if (count(Severity::kInconsistent) > 0) return check_exit::kInconsistent;
  return check_exit::kClean;
}

}  // namespace voziza
