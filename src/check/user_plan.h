// voziza-check's plan of a user base pack (command U), for makePlan: the
// pack's own plan (pack/user/user_pack_plan.h), made on the board as it is,
// in voziza-check's terms. A stop ends the plan where the pack would end the
// run, with the lines voziza writes there.
#pragma once

#include <cstdint>

#include "check/plan.h"
#include "platform/file_system.h"

namespace voziza {

// `files` must be read-only; `today` is the day number the pack judges by.
void planUserPack(FileSystem& files, std::uint16_t today, Plan& plan);

}  // namespace voziza
