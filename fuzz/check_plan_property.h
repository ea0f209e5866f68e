// voziza-check's plan of a pack (check/plan.h) against the pack: made on the
// board before a run, through a read-only view of it, it must change no file
// and say how the run then ends: with the plan's stop (its exit code, the
// lines voziza writes there, and the journal it leaves or not), or, for a plan that stops nowhere,
// packed, with every file the plan rewrites as long as it says, every file it erases gone, every
// file it renames moved, and every mail pointer and new-mail count it changes written.
#pragma once

#include <optional>
#include <string>
#include <vector>

#include "check/plan.h"
#include "memory_run.h"
#include "platform/environment.h"
#include "testing/memory_file_system.h"

namespace voziza::fuzz {

// The plan of this command line, or nothing where the run never comes to the
// pack: voziza-check plans no such command, or voziza refuses to run for a
// journal or a mail-index undo file.
std::optional<Plan> checkPlanBeforeRun(MemoryFileSystem& files, const Environment& environment,
                                       const std::vector<std::string>& arguments);

// The run ended as the plan said. The plan only reads: on a data directory
// that is not writable, the run may instead end at its first write, with
// that fatal error.
void checkRunAgainstCheckPlan(const Plan& plan, bool dataDirectoryWritable,
                              const MemoryFileSystem::Snapshot& before,
                              const MemoryFileSystem::Snapshot& after, const RunOutcome& outcome);

}  // namespace voziza::fuzz
