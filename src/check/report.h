// The report of one run of voziza-check: a readable one for the sysop, and
// the same as one JSON document for scripts.
#pragma once

#include <map>
#include <optional>
#include <string>
#include <vector>

#include "check/archive_check.h"
#include "check/integrity.h"
#include "check/plan.h"
#include "frame/board_location.h"
#include "platform/kit_dates.h"

namespace voziza {

struct CheckReport {
  BoardDirectories directories;
  std::string dataDirectoryHostPath;  // where the data directory lands on the host
  CalendarDate today{};
  IntegrityReport integrity;
  // Where each finding's file lands on the host, by its name in the data
  // directory.
  std::map<std::string, std::string> hostPaths;
  std::optional<Plan> plan;
  std::optional<ArchiveState> archive;  // when VOZIZA_ARCHIVE names one
  int exitCode() const { return integrity.findings.exitCode(); }
};

std::string textReport(const CheckReport& report);
std::string jsonReport(const CheckReport& report);

// When the board cannot be checked at all: the lines already written (voziza's
// own start-up message, or what failed) as the document's error.
std::string jsonFailure(int exitCode, const std::vector<std::string>& lines);

// When another program holds the data directory's lock: the board found, the
// line that says so, "packOrRepairRunning": true, and no findings or plan.
std::string jsonBusy(const BoardDirectories& directories, int exitCode, const std::string& line);

// What the plan's command does, with its options: "packs the user base,
// keeping users who called within 60 days".
std::string planDescription(const Plan& plan);

}  // namespace voziza
