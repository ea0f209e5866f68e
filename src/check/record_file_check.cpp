/*
 * Tests one record file against its rule in steps that build on each other: it exists, it is a
 * file, its size and count can be read, the count is within the limit, and the length covers the
 * records. The first test that fails adds one finding and returns, so a file gets at most one
 * finding here. The returned state shows how far it came: exists, then counted, then readable.
 */
#include "check/record_file_check.h"

#include "check/wording.h"
#include "platform/kit_text.h"
#include "platform/termination.h"

namespace voziza {

RecordFileState checkRecordFile(DataDirectory& data, Findings& findings,
                                const RecordFileRule& rule) {
  RecordFileState state;
  auto damaged = [&](FindingCode code, const std::string& problem, const std::string& means,
                     std::vector<std::uint32_t> records = {}) {
    findings.add(code, rule.name, clauses({problem, means}), std::move(records));
  };
  const std::string cannotStart = rule.readAtStartUp ? "voziza cannot start" : "";

  const EntryKind kind = data.kind(rule.name);
  if (kind == EntryKind::kNone) {
    damaged(FindingCode::kFileMissing, "does not exist",
            clauses({rule.readAtStartUp ? "voziza cannot start (runtime error 2)" : "",
                     rule.missingMeans}));
    return state;
  }
  state.exists = true;
  if (kind == EntryKind::kDirectory) {
    damaged(FindingCode::kFileIsDirectory, "is a directory, not a file",
            clauses({cannotStart, rule.missingMeans}));
    return state;
  }
  try {
    RecordFile file = data.open(rule.name);
    state.size = file.size();
    // The count takes the first two bytes, so a shorter file is reported here with its length
    // instead of failing in readRecordCount as a plain read error.
    if (state.size < 2) {
      damaged(FindingCode::kRecordCountMissing,
              "is " + counted(state.size, "byte") + " long, too short for its record count",
              clauses({rule.readAtStartUp ? "voziza cannot start (runtime error 100)" : "",
                       rule.damagedMeans}));
      return state;
    }
    state.count = file.readRecordCount();
    // Set only once the read has returned. If it throws, the count stays 0 with counted false, and
    // a caller must not take that 0 for an empty file.
    state.counted = true;
    file.close();
  } catch (const RuntimeError& error) {
    damaged(FindingCode::kFileUnreadable, "cannot be read (" + error.detail + ")",
            clauses({cannotStart, rule.damagedMeans}));
    return state;
  }

  // Sixteen bits can hold a larger count than record numbers reach. The finding names record 0,
  // where the count is stored; counted stays true, so the claimed number is still available to the
  // caller.
  if (state.count > kMostRecords) {
    damaged(FindingCode::kRecordCountAboveLimit,
            "counts " + counted(state.count, rule.recordWord) + ", more than the " +
                numberText(kMostRecords) + " that record numbers reach",
            rule.damagedMeans, {0});
    return state;
  }
  const std::uint64_t needed = rule.wholeHeader
                                   ? recordFileLengthWithHeader(state.count, rule.recordSize)
                                   : recordFileLength(state.count, rule.recordSize);
  // Only a file that is too short fails; bytes beyond the needed length cause no finding.
  if (state.size < needed) {
    // The first record that is not there whole.
    const auto firstCut = static_cast<std::uint32_t>(state.size / rule.recordSize);
    damaged(FindingCode::kRecordFileShort,
            "is " + counted(state.size, "byte") + " long, too short for its " +
                counted(state.count, rule.recordWord) + " (" + counted(needed, "byte") +
                "): record " + numberText(firstCut) + " on lies beyond its end",
            rule.damagedMeans, {firstCut});
    return state;
  }
  state.readable = true;
  return state;
}

}  // namespace voziza
