/*
 * Turns the ways a pack's planning can end early into a PackStop that the plan can hold. planStep
 * runs one reading step and catches what it throws: a pack's stop becomes a PackStop through
 * stopOf, a fatal error through fatalStopOf, and both take their lines from voziza's own report
 * functions. The free-space tests throw nothing; they compare figures with the Plan, so its
 * freeSpace and blockSize must be measured before roomStop or spaceStop is called.
 */
#include "check/plan_steps.h"

#include <new>

#include "frame/fatal_exit.h"
#include "frame/stop_report.h"
#include "platform/dos_error.h"
#include "platform/kit_text.h"
#include "store/record_file.h"

namespace voziza {
namespace {

// The lines a report writes, without its empty ones.
std::vector<std::string> writtenLines(const std::vector<std::string>& lines) {
  std::vector<std::string> written;
  for (const std::string& line : lines) {
    if (!line.empty()) written.push_back(line);
  }
  return written;
}

}  // namespace

PackStop stopOf(const PlanPlace& where, const Settings& settings, const Stop& stop) {
  // The board's missing-file stop keeps the pack's stage-1 journal; every
  // other stop deletes it.
  const bool journalLeft = stop.keepsJournal();
  return PackStop{where, journalLeft ? "a data file is missing" : "a check before change refuses",
                  writtenLines(stopLines(stop, settings)), kStopExitCode, journalLeft};
}

PackStop fatalStopOf(const PlanPlace& where, const Settings& settings, const RuntimeError& error) {
  // The flag is cleared in a copy, so the plan's own settings stay as they are. The report then
  // reads as for a run without a journal, which agrees with the false journalLeft below.
  Settings beforeJournal = settings;
  beforeJournal.journalActive = 0;
  return PackStop{where, "a fatal error: " + error.detail,
                  writtenLines(fatalErrorLines(beforeJournal, error)), error.errorNumber, false};
}

std::optional<PackStop> planStep(const Plan& plan, const PlanPlace& where,
                                 const std::function<void()>& step) {
  try {
    // Two nested tries are needed: a handler cannot catch what a handler beside it throws, so the
    // RuntimeError made from bad_alloc has to leave the inner try before the outer one can turn it
    // into a stop.
    try {
      step();
      return std::nullopt;
    } catch (const std::bad_alloc&) {
      // As voziza's run reports it.
      throw RuntimeError{dos::kHeapOverflow, "not enough memory for a table"};
    }
  } catch (const PackStopped& stopped) {
    return stopOf(where, plan.settings, stopped.stop);
  } catch (const RuntimeError& error) {
    return fatalStopOf(where, plan.settings, error);
  }
}

std::uint64_t dataFileSize(FileSystem& files, const Settings& settings, const std::string& name) {
  RecordFile file = RecordFile::open(files, settings.dataFile(name), OpenMode::kReadOnly);
  const std::uint64_t size = file.size();
  file.close();
  return size;
}

std::optional<PackStop> spaceStop(const Plan& plan, const PlanPlace& where,
                                  std::int64_t spaceNeeded) {
  // Exactly enough passes: with 5000 bytes needed, 5000 free goes on and 4999 stops.
  if (plan.freeSpace >= spaceNeeded) return std::nullopt;
  return PackStop{where,
                  "not enough free space: the pack needs " + numberText(spaceNeeded) +
                      " bytes on the data directory's disk, which has " +
                      numberText(plan.freeSpace) + " free",
                  {},
                  kStopExitCode,
                  false};
}

std::optional<PackStop> roomStop(const Plan& plan, const PlanPlace& where,
                                 const std::optional<SpaceNeeded>& space) {
  if (!space) return std::nullopt;
  // This comes before the comparison because the figures were then counted with planBlockSize's
  // stand-by value of 1 and would not show what the disk really needs.
  if (plan.blockSize < 1) {
    return PackStop{where,
                    "the block size of the data directory's disk cannot be measured",
                    {},
                    kStopExitCode,
                    false};
  }
  return spaceStop(plan, where, space->larger());
}

std::int64_t planBlockSize(const Plan& plan) {
  return plan.blockSize > 0 ? plan.blockSize : 1;
}

}  // namespace voziza
