// MAILUNDO.DAT, the work file of the mail index commands H, A and X: while
// it exists a command was interrupted, its mail indexes may hold a part of
// its changes, and voziza refuses to run until the repair program has put
// their old bytes back.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "check/data_directory.h"
#include "check/findings.h"

namespace voziza {

// What the work file says, when it is there.
struct IndexCommandState {
  // "complete", "incomplete" (short or torn: written when the command
  // stopped, before any index changed), "foreign", "directory" or "unreadable".
  std::string state;
  std::uint64_t length = 0;
  // Of a complete work file: the command line ("voziza A B:2") and the
  // indexes whose old bytes it holds.
  std::optional<std::string> command;
  std::vector<std::string> indexes;
  std::string description;
};

// The work file is damage that only the repair program mends; the finding
// says which command was interrupted and which indexes it may have changed.
std::optional<IndexCommandState> checkIndexCommandWorkFile(DataDirectory& data, Findings& findings);

}  // namespace voziza
