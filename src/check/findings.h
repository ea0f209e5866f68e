// What the integrity check finds on a board, each finding with its severity,
// the file and the records it concerns, and what it means for the packs.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "platform/exit_codes.h"

namespace voziza {

enum class Severity {
  kDamaged,       // a pack would refuse or fail, or voziza would not run at all
  kInconsistent,  // the board's files disagree, and a pack will repair it
  kNote,          // worth knowing; nothing stops and nothing is repaired
};

// "damaged", "inconsistent", "note".
const char* severityName(Severity severity);

struct Finding {
  Severity severity;
  std::string file;  // its name in the data directory ("ZPFILES.3")
  // The records it concerns, ascending (record 0 is a file's header);
  // empty when it concerns the file as a whole.
  std::vector<std::uint32_t> records;
  std::string problem;  // what is wrong, and what it means for the packs
};

// The exit codes of voziza-check.
namespace check_exit {
constexpr int kClean = 0;                  // nothing damaged or inconsistent
constexpr int kInconsistent = 1;           // something inconsistent, nothing damaged
constexpr int kDamaged = 2;                // something damaged
constexpr int kNoBoard = 3;                // the board or its start-up files cannot be read
constexpr int kUsage = exit_code::kUsage;  // the command line is wrong
}  // namespace check_exit

class Findings {
 public:
  void add(Severity severity, std::string file, std::string problem,
           std::vector<std::uint32_t> records = {});

  // In the order they were found.
  const std::vector<Finding>& all() const { return findings_; }
  // Damaged first, then inconsistent, then notes; each in the order found.
  std::vector<Finding> bySeverity() const;
  std::size_t count(Severity severity) const;
  // kDamaged, kInconsistent or kClean.
  int exitCode() const;

 private:
  std::vector<Finding> findings_;
};

}  // namespace voziza
