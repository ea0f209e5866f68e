// The loop of a list pack, decided from the old list alone: which records
// stay and the number each gets, and what becomes of the data files of the
// bases a list of bases describes.
//
// The live records close up in their old order: the n-th live record becomes
// record n. A live base that moves down to a lower number takes its data
// files with it (word.i renamed to word.n, word by word); the data files of a
// deleted base are erased; a base that keeps its number is not touched, its
// files not even looked at. Every rename target is free when its turn comes:
// the live bases before base i have taken the numbers 1 to n - 1, and the
// base that first owned number n was erased or moved down earlier in the
// loop.
//
// The list pack plans with it (list_pack_plan.h) and carries it out in this
// order; the repair program reads an interrupted pack's ZPOLD.DAT with it to
// know every step the pack was to take, and voziza-check judges the lists
// and their bases with it.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "pack/list/list_description.h"
#include "store/record_file.h"

namespace voziza {

// What the loop does to the data files of one base, at its old record.
struct BaseStep {
  std::uint16_t base = 0;       // its old number i
  std::uint16_t newNumber = 0;  // below i for a live base that moves down; 0 when it is erased
  bool erases() const { return newNumber == 0; }
};

struct ListLoop {
  std::uint16_t count = 0;          // the records of the old list
  std::vector<std::uint16_t> live;  // their old numbers, ascending: live[n - 1] becomes record n
  std::vector<BaseStep> baseSteps;  // in the loop's order; none for bulletins and doors

  std::uint16_t newCount() const { return static_cast<std::uint16_t>(live.size()); }
};

// Reads records 1 to `count` of the list (which must hold them) and decides
// the loop.
ListLoop planListLoop(RecordFile& list, const ListDescription& description, std::uint16_t count);

// One file operation of a base step.
struct BaseFileOperation {
  bool erase = false;  // else a rename
  std::string name;    // ZPFILES.3
  std::string target;  // ZPFILES.2, for a rename
};

// The file operations of a step, in the order they are done: the list's
// base words in turn.
std::vector<BaseFileOperation> fileOperationsOf(const BaseStep& step,
                                                const ListDescription& description);

// Every file operation of the loop, in its order.
std::vector<BaseFileOperation> fileOperationsOf(const ListLoop& loop,
                                                const ListDescription& description);

}  // namespace voziza
