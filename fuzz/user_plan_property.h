// The plan of a user base pack (pack/user/user_pack_plan.h) against the
// pack: made on the board before a run of U, it must say what the run then
// does, stop for stop and byte for byte.
#pragma once

#include <optional>
#include <string>
#include <vector>

#include "memory_run.h"
#include "pack/user/user_pack_plan.h"
#include "platform/environment.h"
#include "testing/memory_file_system.h"

namespace voziza::fuzz {

// The plan voziza makes for U on these files, or the fatal error it meets
// while planning.
struct UserPlanBeforeRun {
  std::optional<UserPackPlan> plan;
  int fatalError = 0;  // the error number, when planning ends the run
};

// Plans U as a run of this command line would: start-up, the command line,
// then the plan, which must leave every file as it was and none open.
// Nothing when the run never comes to the pack (start-up
// fails, a journal or a work file refuses it, the command line is refused
// or asks for another command).
std::optional<UserPlanBeforeRun> planBeforeRun(MemoryFileSystem& files,
                                               const Environment& environment,
                                               const std::vector<std::string>& arguments);

// The run ended as the plan said: with the planning's fatal error; with the
// plan's stop (the board's missing-index stop may meet a journal that cannot
// be written instead); or, for a plan that stops nowhere, never with a
// stop, and when it succeeds with the new ZPUSER.DAT and the new mail
// indexes that the plan's order makes of the old ones (`before`).
void checkRunAgainstPlan(const UserPlanBeforeRun& planned, const MemoryFileSystem::Snapshot& before,
                         const MemoryFileSystem::Snapshot& after, const RunOutcome& outcome);

}  // namespace voziza::fuzz
