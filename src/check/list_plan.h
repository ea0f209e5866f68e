// The plan of a list pack (commands B, D, K and L), for makePlan: the list
// pack's own plan (pack/list/list_pack_plan.h), with the lengths of the base
// files it erases. A stop ends the plan where the pack would end the run.
#pragma once

#include "check/plan.h"
#include "platform/file_system.h"

namespace voziza {

// `files` must be read-only.
void planListPack(FileSystem& files, Plan& plan);

}  // namespace voziza
