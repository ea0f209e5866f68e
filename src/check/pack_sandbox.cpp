#include "check/pack_sandbox.h"

#include <new>

#include "frame/fatal_exit.h"
#include "frame/stop_report.h"
#include "platform/dos_error.h"
#include "platform/termination.h"

namespace voziza {

PackSandbox::PackSandbox(Platform& platform)
    : platform_{platform.files, screen_, keyboard_, console_, platform.clock, platform.environment},
      context_{platform_, settings_, totals_} {}

std::vector<std::string> PackSandbox::consoleLines() const {
  std::vector<std::string> lines;
  for (std::string& line : console_.outputLines()) {
    if (!line.empty()) lines.push_back(std::move(line));
  }
  return lines;
}

std::optional<PackStop> PackSandbox::run(const std::string& where, bool afterJournal,
                                         const std::function<void(PackContext&)>& step) {
  console_.clear();
  try {
    try {
      step(context_);
      return std::nullopt;
    } catch (const std::bad_alloc&) {
      throw RuntimeError{dos::kHeapOverflow, "not enough memory for a table"};
    }
  } catch (const PackStopped& packStopped) {
    return reported(where, packStopped.stop);
  } catch (const ExitProgram& exit) {
    // Start-up ends the run so when it cannot find the board.
    return PackStop{where, "a check before change refuses", consoleLines(), exit.exitCode, false};
  } catch (const RuntimeError& error) {
    settings_.journalActive = afterJournal ? 1 : 0;
    reportFatalError(platform_, settings_, error);
    settings_.journalActive = 0;
    PackStop stop{where, "a fatal error: " + error.detail, consoleLines(), error.errorNumber,
                  afterJournal};
    return stop;
  }
}

PackStop PackSandbox::stopped(const std::string& where, const Stop& stop) {
  console_.clear();
  return reported(where, stop);
}

PackStop PackSandbox::reported(const std::string& where, const Stop& stop) {
  // The lines voziza writes for the stop, from the frame's own report.
  int exitCode = 1;
  try {
    reportStop(context_, stop);
  } catch (const ExitProgram& exit) {
    exitCode = exit.exitCode;
  }
  // The board's missing-file stop keeps the pack's stage-1 journal; a
  // refusal of a check before change deletes it.
  const bool journalLeft = stop.keepsJournal();
  return PackStop{where, journalLeft ? "a data file is missing" : "a check before change refuses",
                  consoleLines(), exitCode, journalLeft};
}

}  // namespace voziza
