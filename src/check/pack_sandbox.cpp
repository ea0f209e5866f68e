#include "check/pack_sandbox.h"

#include <new>

#include "app/fatal_exit.h"
#include "platform/dos_error.h"
#include "platform/termination.h"

namespace voziza {

PackSandbox::PackSandbox(Platform& platform)
    : platform_{platform.files, screen_, keyboard_, console_, platform.clock, platform.environment},
      context_{platform_, settings_, totals_} {
  keyboard_.setCanAnswer(false);
}

std::vector<std::string> PackSandbox::consoleLines() const {
  std::vector<std::string> lines;
  const std::string& output = console_.output();
  std::size_t start = 0;
  while (start < output.size()) {
    std::size_t end = output.find('\n', start);
    if (end == std::string::npos) end = output.size();
    if (end > start) lines.push_back(output.substr(start, end - start));
    start = end + 1;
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
  } catch (const ExitProgram& exit) {
    PackStop stop{where, "", consoleLines(), exit.exitCode, false};
    // The board's missing-file stop keeps the pack's stage-1 journal; a
    // refusal of a check before change deletes it.
    stop.journalLeft = !stop.lines.empty() && stop.lines.front().rfind("File: ", 0) == 0;
    stop.reason = stop.journalLeft ? "a data file is missing" : "a check before change refuses";
    return stop;
  } catch (const RuntimeError& error) {
    settings_.journalActive = afterJournal ? 1 : 0;
    reportFatalError(platform_, settings_, error);
    settings_.journalActive = 0;
    PackStop stop{where, "a fatal error: " + error.detail, consoleLines(), error.errorNumber,
                  afterJournal};
    return stop;
  }
}

}  // namespace voziza
