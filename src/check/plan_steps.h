// What the planners of the packs (user_plan.h, message_plan.h, file_plan.h,
// list_plan.h) share: the stops of the free-space tests and the sizes of
// the data files.
#pragma once

#include <cstdint>
#include <optional>
#include <string>

#include "check/plan.h"
#include "pack/room_to_write.h"

namespace voziza {

// The stop of a pack whose free-space test fails, or nothing.
std::optional<PackStop> spaceStop(const Plan& plan, const std::string& where,
                                  std::int64_t spaceNeeded);
// The stop of a pack whose test before its journal fails (room_to_write.h),
// or nothing; nothing too when the pack could not make that test.
std::optional<PackStop> roomStop(const Plan& plan, const std::string& where,
                                 const std::optional<SpaceNeeded>& space);
// The block size the packs' figures count in: the disk's, or 1 when it
// cannot be measured (roomStop then stops).
std::int64_t planBlockSize(const Plan& plan);

// A data file's length, opened read-only.
std::uint64_t dataFileSize(PackContext& context, const std::string& name);

}  // namespace voziza
