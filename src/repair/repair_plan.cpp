#include "repair/repair_plan.h"

#include "pack/list_pack.h"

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
  }
  return {};
}

}  // namespace voziza::repair
