// The plan of a list pack (commands B, D, K and L), decided from the board's
// files before anything changes.
//
// The pack makes the list file ZPOLD.DAT and writes a new list under the
// list's own name: the live records in their old order, renumbered 1, 2,
// 3 ..., then the count in bytes 0-1 (only those two bytes of record 0 are
// written, so an empty result is a 2-byte file). For a list of bases the
// base data files move and go with their records, as the loop decides
// (list_loop.h). ZPOLD.DAT is erased last.
//
// The plan holds the loop (the live records, the new count and the base
// steps in the loop's order), the list's length before and after, and the
// first check before change that fails (list_pack_check.h) as a stop: a stop
// there would leave the only copy of the old list in ZPOLD.DAT, a list
// without a valid count and some base files renumbered. It only reads, and
// it reads the list and lists the data directory once each. A file that
// cannot be read while it plans ends the run with a RuntimeError, before any
// change. voziza-check's plan of a list pack is this plan.
#pragma once

#include <cstdint>
#include <optional>
#include <string>

#include "pack/list/list_description.h"
#include "pack/list/list_loop.h"
#include "pack/stop.h"
#include "platform/file_system.h"

namespace voziza {

struct ListPackPlan {
  const ListDescription* list = nullptr;
  ListLoop loop;                   // empty when the plan stops before the list is read
  std::uint64_t lengthBefore = 0;  // of the list file
  std::uint64_t lengthAfter = 0;
  std::optional<Stop> stop;
};

// `dataDirectory` ends in "\".
ListPackPlan planListPack(FileSystem& files, const std::string& dataDirectory,
                          const ListDescription& list);

}  // namespace voziza
