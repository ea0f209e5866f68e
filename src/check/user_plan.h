// voziza-check's plan of a user base pack (command U), for makePlan: the
// pack's own plan (pack/user/user_pack_plan.h), made on the board as it is,
// in voziza-check's terms. A stop ends the plan where the pack would end the
// run, with the lines voziza writes there.
#pragma once

#include "check/pack_sandbox.h"
#include "check/plan.h"

namespace voziza {

void planUserPack(PackSandbox& sandbox, Plan& plan);

}  // namespace voziza
