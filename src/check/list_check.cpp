#include "check/list_check.h"

#include "check/record_file_check.h"
#include "check/wording.h"
#include "platform/kit_text.h"
#include "platform/termination.h"

namespace voziza {

ListState checkList(DataDirectory& data, Findings& findings, const ListDescription& list,
                    char packLetter) {
  const bool ofBases = !list.baseFileWords.empty();
  const std::string refuses = std::string("voziza ") + packLetter + " refuses to pack it";
  RecordFileRule rule{
      std::string(list.fileName), list.recordSize, "record", ofBases, false, refuses, refuses};
  RecordFileState file = checkRecordFile(data, findings, rule);
  ListState state;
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
    state.live.reserve(file.count);
    for (std::uint32_t i = 1; i <= file.count; ++i)
      state.live.push_back(list.isLive(records, i));
    records.close();
    state.readable = true;
  } catch (const RuntimeError& error) {
    findings.add(FindingCode::kFileUnreadable, rule.name,
                 clauses({"cannot be read (" + error.detail + ")", refuses}));
  }
  return state;
}

ListPackTouches listPackTouches(const ListState& list) {
  ListPackTouches touches;
  std::size_t newCount = 0;
  for (std::size_t i = 1; i <= list.live.size(); ++i) {
    const bool live = list.live[i - 1];
    if (live) ++newCount;
    touches.touched.push_back(!live || newCount != i);
    touches.erased.push_back(!live);
  }
  return touches;
}

}  // namespace voziza
