#include "pack/list/new_list.h"

namespace voziza {

void writeNewList(RecordFile& oldList, RecordFile& newList, const ListDescription& list,
                  const ListLoop& loop, const std::function<void(const BaseStep&)>& atBaseStep) {
  RecordBuffer record;
  std::size_t written = 0;
  std::size_t steps = 0;
  for (unsigned i = 1; i <= loop.count; ++i) {
    if (written < loop.live.size() && loop.live[written] == i) {
      list.rewrite(oldList, i, record);
      ++written;
      newList.writeRecord(written, list.recordSize, record);
    }
    if (steps < loop.baseSteps.size() && loop.baseSteps[steps].base == i) {
      if (atBaseStep) atBaseStep(loop.baseSteps[steps]);
      ++steps;
    }
  }
  newList.writeRecordCount(loop.newCount());
}

}  // namespace voziza
