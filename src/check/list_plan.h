// The plan of a list pack (commands B, D, K and L), for makePlan: the list
// pack's own plan (pack/list/list_pack_plan.h), with the lengths of the base
// files it erases. A stop ends the plan where the pack would end the run.
#pragma once

#include "check/pack_sandbox.h"
#include "check/plan.h"

namespace voziza {

void planListPack(PackSandbox& sandbox, Plan& plan);

}  // namespace voziza
