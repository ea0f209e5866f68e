#include "check/findings.h"

#include <algorithm>

namespace voziza {

const char* severityName(Severity severity) {
  switch (severity) {
    case Severity::kDamaged:
      return "damaged";
    case Severity::kInconsistent:
      return "inconsistent";
    case Severity::kNote:
      return "note";
  }
  return "";
}

void Findings::add(Severity severity, std::string file, std::string problem,
                   std::vector<std::uint32_t> records) {
  findings_.push_back(Finding{severity, std::move(file), std::move(records), std::move(problem)});
}

std::vector<Finding> Findings::bySeverity() const {
  std::vector<Finding> sorted = findings_;
  std::stable_sort(sorted.begin(), sorted.end(), [](const Finding& a, const Finding& b) {
    return static_cast<int>(a.severity) < static_cast<int>(b.severity);
  });
  return sorted;
}

std::size_t Findings::count(Severity severity) const {
  return static_cast<std::size_t>(
      std::count_if(findings_.begin(), findings_.end(),
                    [severity](const Finding& f) { return f.severity == severity; }));
}

int Findings::exitCode() const {
  if (count(Severity::kDamaged) > 0) return check_exit::kDamaged;
  if (count(Severity::kInconsistent) > 0) return check_exit::kInconsistent;
  return check_exit::kClean;
}

}  // namespace voziza
