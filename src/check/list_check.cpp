/*
 * Checks a list's records with checkRecordFile, then opens the list again and plans the loop its
 * pack would run over it. Failures become findings, while the returned ListState tells how far the
 * reading got. listPackTouches turns the planned steps into flags per base, which the message base
 * check uses to tell whether the list pack needs a base's files.
 */
#include "check/list_check.h"

#include "check/record_file_check.h"
#include "check/wording.h"
#include "platform/kit_text.h"
#include "platform/termination.h"
#include "store/board_files.h"

namespace voziza {

ListState checkList(DataDirectory& data, Findings& findings, const ListDescription& list,
                    char packLetter) {
  const bool ofBases = list.listsBases();
  const std::string pack = std::string("voziza ") + packLetter;
  ListState state;
  if (!ofBases && data.kind(list.fileName) == EntryKind::kNone) {
    findings.add(FindingCode::kListMissing, std::string(list.fileName),
                 pack + " would refuse: there is no " + std::string(list.itemKind) + " list");
    return state;
  }
  const std::string refuses = pack + " refuses to pack it";
  RecordFileRule rule{
      std::string(list.fileName), list.recordSize, "record", ofBases, false, refuses, refuses};
  RecordFileState file = checkRecordFile(data, findings, rule);
  // Kept even when the records prove unreadable, so that the bases can still be checked by number.
  if (file.counted) state.count = file.count;
  if (ofBases && file.counted && file.count > kMostBases) {
    findings.add(FindingCode::kBaseCountAboveLimit, rule.name,
                 "lists " + counted(file.count, std::string(list.itemKind)) + ", more than the " +
                     numberText(kMostBases) +
                     " that DOS file names carry; every pack of all these bases refuses",
                 {0});
  }
  if (!file.readable) return state;
  try {
    RecordFile records = data.open(list.fileName);
    state.loop = planListLoop(records, list, file.count);
    records.close();
    state.readable = true;
  } catch (const RuntimeError& error) {
    findings.add(FindingCode::kFileUnreadable, rule.name,
                 clauses({"cannot be read (" + error.detail + ")", refuses}));
  }
  return state;
}

// Bases without a step stay false in both vectors. With three bases and the second deleted, base 2
// is touched and erased, while base 3 moves down and is only touched.
ListPackTouches listPackTouches(const ListState& list) {
  const std::size_t count = list.loop.count;
  ListPackTouches touches{std::vector<bool>(count, false), std::vector<bool>(count, false)};
  for (const BaseStep& step : list.loop.baseSteps) {
    touches.touched[step.base - 1] = true;
    touches.erased[step.base - 1] = step.erases();
  }
  return touches;
}

}  // namespace voziza
