// One lock per data directory keeps voziza, vurozuri and voziza-check off
// each other's work: a repair that "repairs" a pack still running, or two
// packs interleaved, lose the board's files. Each program takes it as soon
// as it knows the data directory, before it opens any data file, and holds
// it to its end: exclusive to change files, shared to read them. Nobody
// waits: the program that cannot have it says so and ends.
//
// It is advisory and on the directory itself (no file appears beside the
// board's). The board does not take it, so it does not keep the board out.
#pragma once

#include <memory>
#include <string>
#include <string_view>

#include "platform/exit_codes.h"
#include "platform/platform.h"

namespace voziza {

// "voziza: another program is working on C:\ZEPH\DATA\ now (a pack, a repair
// or a check); nothing was changed. Try again when it has finished."
std::string lockHeldLine(std::string_view programName, const std::string& dataDirectory);

// Whether a failure to take the lock means that another program holds it
// (any other failure says what went wrong).
bool heldByAnotherProgram(const Status& failure);

// Takes the lock on the data directory for the rest of the run. When another
// program holds it, writes lockHeldLine and ends the run with exit code
// exit_code::kTemporaryFailure (ExitProgram); any other failure to take it
// is a RuntimeError of its DOS error number.
std::unique_ptr<DirectoryLock> lockDataDirectory(Platform& platform,
                                                 const std::string& dataDirectory, LockMode mode);

}  // namespace voziza
