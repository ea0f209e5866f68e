// The planners of the packs, one per kind, for makePlan. Each runs the
// pack's steps up to its first change in the sandbox, in the pack's order,
// and judges every record by the pack's own rule. A stop ends the plan
// where the pack would end the run; the bases before it stay planned.
#pragma once

#include "check/pack_sandbox.h"
#include "check/plan.h"
#include "pack/room_to_write.h"

namespace voziza {

void planUserPack(PackSandbox& sandbox, Plan& plan);
void planMessagePacks(PackSandbox& sandbox, Plan& plan);
void planFilePacks(PackSandbox& sandbox, Plan& plan);
void planListPack(PackSandbox& sandbox, Plan& plan);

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
