// The plan of a message base pack (command M), for makePlan: the pack's own
// plan of each base (pack/message/message_pack_plan.h), made as
// packMessageBases makes it, after the run's checks. A stop ends the plan
// where the pack would end the run; the bases before it stay planned.
#pragma once

#include "check/pack_sandbox.h"
#include "check/plan.h"

namespace voziza {

void planMessagePacks(PackSandbox& sandbox, Plan& plan);

}  // namespace voziza
