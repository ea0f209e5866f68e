// The plan of a message base pack (command M), for makePlan: the pack's own
// plan of each base (pack/message/message_pack_plan.h), made as
// packMessageBases makes it, after the run's checks. A stop ends the plan
// where the pack would end the run; the bases before it stay planned.
#pragma once

#include <cstdint>

#include "check/plan.h"
#include "platform/file_system.h"

namespace voziza {

// `files` must be read-only; `today` is the day number the pack judges by.
void planMessagePacks(FileSystem& files, std::uint16_t today, Plan& plan);

}  // namespace voziza
