// The plan of a file base pack (command F), for makePlan: the pack's own
// plan of each base (pack/file/file_base_plan.h), after the run's own
// checks. A stop ends the plan where the pack would end the run; the bases
// before it stay planned.
#pragma once

#include "check/plan.h"
#include "platform/file_system.h"

namespace voziza {

// `files` must be read-only.
void planFilePacks(FileSystem& files, Plan& plan);

}  // namespace voziza
