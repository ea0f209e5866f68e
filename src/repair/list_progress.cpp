#include "repair/list_progress.h"

#include <map>
#include <string>

namespace voziza::repair {

std::optional<std::size_t> operationsDone(DataDirectory& directory,
                                          const std::vector<BaseFileOperation>& operations) {
  // Before the first operation every name that one meets is there: the pack
  // checked the names it moves and erases, and each rename target is a name
  // that an earlier operation erased or moved away.
  std::map<std::string, bool> expected;
  std::map<std::string, bool> onDisk;
  for (const BaseFileOperation& operation : operations) {
    for (const std::string* name : {&operation.name, &operation.target}) {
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
    if (done == operations.size()) return std::nullopt;
    const BaseFileOperation& operation = operations[done];
    expect(operation.name, false);
    if (!operation.erase) expect(operation.target, true);
  }
}

}  // namespace voziza::repair
