// The plan of a message base pack (command M), for makePlan. It runs the pack's steps up to its
// first change in the sandbox, in the pack's order, and judges every record
// by the pack's own rule. A stop ends the plan where the pack would end the
// run; the bases before it stay planned.
#pragma once

#include "check/pack_sandbox.h"
#include "check/plan.h"

namespace voziza {

void planMessagePacks(PackSandbox& sandbox, Plan& plan);

}  // namespace voziza
