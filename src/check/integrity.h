// The integrity check of a whole board: every check that the packs make
// before their first change, for every base at once, and what the board
// needs for its files to agree with each other.
#pragma once

#include <cstdint>
#include <optional>

#include "check/data_directory.h"
#include "check/directory_checks.h"
#include "check/findings.h"
#include "check/index_command_check.h"

namespace voziza {

struct IntegrityReport {
  Findings findings;
  std::optional<JournalState> journal;
  std::optional<IndexCommandState> indexCommand;  // MAILUNDO.DAT
  // The counts of ZPUSER.DAT, ZPFBASE.DAT and ZPMBASE.DAT, when they could be read.
  std::optional<std::uint16_t> userCount;
  std::optional<std::uint16_t> fileBaseCount;
  std::optional<std::uint16_t> messageBaseCount;
};

// Reads every data file of the board once, read-only; a file that cannot be
// read is itself a finding.
IntegrityReport checkIntegrity(DataDirectory& data);

}  // namespace voziza
