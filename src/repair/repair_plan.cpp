/*
 * Turns one step of a plan into its report line, which a dry run lists and a real run prints just
 * before executing the step.
 */
#include "repair/repair_plan.h"

#include "store/board_files.h"

namespace voziza::repair {

std::string RepairStep::text() const {
  switch (kind) {
    case Kind::kDelete:
      return "delete " + name;
    case Kind::kRename:
      return "rename " + name + " to " + target;
    case Kind::kFlushDirectory:
      return "flush the data directory to disk";
    case Kind::kWriteList:
      return "write " + name + " anew from the records of " + kOldListName;
    case Kind::kFlushFile:
      return "flush " + name + " to disk";
    case Kind::kPutBack: {
      // Sums the stretches: two of 4 and 6 bytes with an old length of 512 read "put back 10 old
      // bytes of ... in 2 places, and its old length of 512 bytes". Needs oldIndex set, as
      // RepairPlan::putBack does.
      std::size_t bytes = 0;
      for (const OldBytes& stretch : oldIndex->stretches)
        bytes += stretch.bytes.size();
      const std::size_t places = oldIndex->stretches.size();
      return "put back " + std::to_string(bytes) + " old " + (bytes == 1 ? "byte" : "bytes") +
             " of " + name + " in " + std::to_string(places) +
             (places == 1 ? " place" : " places") + ", and its old length of " +
             std::to_string(oldIndex->length) + " bytes";
    }
  }
  return {};
}

}  // namespace voziza::repair
