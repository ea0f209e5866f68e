/*
 * Decides in one pass over the old list which records stay and under which numbers, then spells
 * that decision out as erasures and renames. planListLoop only reads; the file operations are
 * returned as data for the caller to carry out.
 */
#include "pack/list/list_loop.h"

#include "store/board_files.h"

namespace voziza {

ListLoop planListLoop(RecordFile& list, const ListDescription& description, std::uint16_t count) {
  ListLoop loop;
  loop.count = count;
  loop.live.reserve(count);
  // The counter is wider than 16 bits because a count of 65535 would make a 16-bit one wrap to 0
  // and never end the loop.
  for (unsigned record = 1; record <= count; ++record) {
    const auto i = static_cast<std::uint16_t>(record);
    if (description.isLive(list, i)) {
      loop.live.push_back(i);
      // The record is already in live, so newCount() is its own new number. With record 2 of 4
      // deleted, the steps are 2 erased, 3 to 2 and 4 to 3; record 1 keeps its number and gets
      // none.
      if (description.listsBases() && loop.newCount() != i)
        loop.baseSteps.push_back({i, loop.newCount()});
    } else if (description.listsBases()) {
      loop.baseSteps.push_back({i, 0});
    }
  }
  return loop;
}

std::vector<BaseFileOperation> fileOperationsOf(const BaseStep& step,
                                                const ListDescription& description) {
  std::vector<BaseFileOperation> operations;
  for (std::string_view word : description.baseFileWords) {
    if (step.erases()) {
      operations.push_back({true, baseFileName(word, step.base), {}});
    } else {
      operations.push_back(
          {false, baseFileName(word, step.base), baseFileName(word, step.newNumber)});
    }
  }
  return operations;
}

std::vector<BaseFileOperation> fileOperationsOf(const ListLoop& loop,
                                                const ListDescription& description) {
  std::vector<BaseFileOperation> operations;
  for (const BaseStep& step : loop.baseSteps) {
    // Keeps the order of the steps, since a rename may need the name that an earlier step freed.
    for (BaseFileOperation& operation : fileOperationsOf(step, description))
      operations.push_back(std::move(operation));
  }
  return operations;
}

}  // namespace voziza
