// What the planners of the packs (user_plan.h, message_plan.h, file_plan.h,
// list_plan.h) share: the pack's planning run as a step that only reads,
// the run's end at a stop or a fatal error in voziza's own lines, the stops
// of the free-space tests and the sizes of the data files.
#pragma once

#include <cstdint>
#include <functional>
#include <optional>
#include <string>

#include "check/plan.h"
#include "pack/room_to_write.h"
#include "pack/stop.h"
#include "platform/file_system.h"
#include "platform/termination.h"

namespace voziza {

// Where the run ends with the pack's stop: the lines that voziza's report of
// it writes (frame/stop_report.h), its exit code, and the journal it keeps.
PackStop stopOf(const PlanPlace& where, const Settings& settings, const Stop& stop);

// Where the run ends with a fatal error met before the pack's first change:
// the lines of voziza's fatal-exit report (frame/fatal_exit.h) for a run
// that has written no journal, and the error number as the exit code.
PackStop fatalStopOf(const PlanPlace& where, const Settings& settings, const RuntimeError& error);

// Runs a step of a pack's planning, which only reads: nothing when it goes
// through, else where the run would end there (a stop the step throws, or a
// fatal error it meets, a table too large for memory included).
std::optional<PackStop> planStep(const Plan& plan, const PlanPlace& where,
                                 const std::function<void()>& step);

// The stop of a pack whose free-space test fails, or nothing.
std::optional<PackStop> spaceStop(const Plan& plan, const PlanPlace& where,
                                  std::int64_t spaceNeeded);
// The stop of a pack whose test before its journal fails (room_to_write.h),
// or nothing; nothing too when the pack could not make that test.
std::optional<PackStop> roomStop(const Plan& plan, const PlanPlace& where,
                                 const std::optional<SpaceNeeded>& space);
// The block size the packs' figures count in: the disk's, or 1 when it
// cannot be measured (roomStop then stops).
std::int64_t planBlockSize(const Plan& plan);

// A data file's length, opened read-only.
std::uint64_t dataFileSize(FileSystem& files, const Settings& settings, const std::string& name);

}  // namespace voziza
