#include "pack/list/new_list.h"

namespace voziza {

void writeNewList(RecordFile& oldList, RecordFile& newList, const ListDescription& list,
                  const ListLoop& loop, const std::function<void(const BaseStep&)>& atBaseStep) {
  // The old list is read front to back, its count first and then every
  // record in turn, those that go as well: so the record layer reads it in
  // whole windows, where a read that skipped ahead would cost a small read
  // of its own.
  static_cast<void>(oldList.readRecordCount());
  RecordBuffer record;
  std::size_t written = 0;
  std::size_t steps = 0;
  for (unsigned i = 1; i <= loop.count; ++i) {
    if (written < loop.live.size() && loop.live[written] == i) {
      list.rewrite(oldList, i, record);
      ++written;
      newList.writeRecord(written, list.recordSize, record);
    } else {
      static_cast<void>(oldList.bytesAt(std::uint64_t{i} * list.recordSize, list.recordSize));
    }
    if (steps < loop.baseSteps.size() && loop.baseSteps[steps].base == i) {
      if (atBaseStep) atBaseStep(loop.baseSteps[steps]);
      ++steps;
    }
  }
  newList.writeRecordCount(loop.newCount());
}

}  // namespace voziza
