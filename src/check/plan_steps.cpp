#include "check/plan_steps.h"

#include "platform/kit_text.h"
#include "store/record_file.h"

namespace voziza {

std::uint64_t dataFileSize(PackContext& context, const std::string& name) {
  RecordFile file =
      RecordFile::open(context.files(), context.board.dataFile(name), OpenMode::kReadOnly);
  const std::uint64_t size = file.size();
  file.close();
  return size;
}

std::optional<PackStop> spaceStop(const Plan& plan, const std::string& where,
                                  std::int64_t spaceNeeded) {
  if (plan.freeSpace >= spaceNeeded) return std::nullopt;
  return PackStop{where,
                  "not enough free space: the pack needs " + numberText(spaceNeeded) +
                      " bytes on the data directory's disk, which has " +
                      numberText(plan.freeSpace) + " free",
                  {},
                  1,
                  false};
}

std::optional<PackStop> roomStop(const Plan& plan, const std::string& where,
                                 const std::optional<SpaceNeeded>& space) {
  if (!space) return std::nullopt;
  if (plan.blockSize < 1) {
    return PackStop{
        where, "the block size of the data directory's disk cannot be measured", {}, 1, false};
  }
  return spaceStop(plan, where, space->larger());
}

std::int64_t planBlockSize(const Plan& plan) {
  return plan.blockSize > 0 ? plan.blockSize : 1;
}

}  // namespace voziza
