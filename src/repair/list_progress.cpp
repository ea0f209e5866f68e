#include "repair/list_progress.h"

#include <map>

#include "store/board_files.h"

namespace voziza::repair {

OldList readOldList(RecordFile& oldList, const ListDescription& list, std::uint16_t count) {
  OldList old;
  old.count = count;
  for (unsigned i = 1; i <= count; ++i) {
    if (list.isLive(oldList, i)) {
      ++old.newCount;
      if (old.newCount == i) continue;
      for (std::string_view word : list.baseFileWords)
        old.steps.push_back({false, baseFileName(word, i), baseFileName(word, old.newCount)});
    } else {
      for (std::string_view word : list.baseFileWords)
        old.steps.push_back({true, baseFileName(word, i), {}});
    }
  }
  return old;
}

std::optional<std::size_t> stepsDone(DataDirectory& directory,
                                     const std::vector<BaseFileStep>& steps) {
  // Before the first step every name that a step meets is there: the pack
  // checked the names it moves and erases, and each rename target is a name
  // that an earlier step erased or moved away.
  std::map<std::string, bool> expected;
  std::map<std::string, bool> onDisk;
  for (const BaseFileStep& step : steps) {
    for (const std::string* name : {&step.name, &step.target}) {
      if (name->empty() || onDisk.count(*name) != 0) continue;
      expected[*name] = true;
      onDisk[*name] = directory.exists(*name);
    }
  }
  std::size_t mismatches = 0;
  for (const auto& [name, there] : onDisk)
    mismatches += there != expected[name] ? 1 : 0;
  auto expect = [&](const std::string& name, bool there) {
    bool& now = expected[name];
    mismatches -= now != onDisk[name] ? 1 : 0;
    now = there;
    mismatches += now != onDisk[name] ? 1 : 0;
  };
  for (std::size_t done = 0;; ++done) {
    if (mismatches == 0) return done;
    if (done == steps.size()) return std::nullopt;
    const BaseFileStep& step = steps[done];
    expect(step.name, false);
    if (!step.erase) expect(step.target, true);
  }
}

}  // namespace voziza::repair
