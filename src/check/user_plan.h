// The plan of a user base pack (command U), for makePlan. It runs the pack's steps up to its
// first change in the sandbox, in the pack's order, and judges every record
// by the pack's own rule. A stop ends the plan where the pack would end the
// run.
#pragma once

#include "check/pack_sandbox.h"
#include "check/plan.h"

namespace voziza {

void planUserPack(PackSandbox& sandbox, Plan& plan);

}  // namespace voziza
