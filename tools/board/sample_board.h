// A realistic, deterministic board of any size up to the formats' limits,
// written from a seed: users, message bases with their texts and mail
// indexes, file bases with the files they list, and the four lists. Its
// dates straddle `today`, and it holds deleted records, expired users,
// private mail that was read, messages without text, missing files and the
// like, so that every pack has work to do.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "platform/kit_dates.h"

namespace voziza::board {

struct SampleOptions {
  int users = 60;
  int messageBases = 3;
  int messages = 80;  // per message base, but for those of leadingMessages
  int fileBases = 3;
  int entries = 40;  // per file base, but for those of leadingEntries
  // The counts of bases 1, 2, ... that differ from the rest: a board whose
  // first base is at the formats' limit keeps its other bases small.
  std::vector<int> leadingMessages;
  std::vector<int> leadingEntries;
  // Every n-th file base of ZPFBASE.DAT is marked deleted (0: none), so that
  // packing the file base list renumbers and erases base files.
  int deletedFileBaseInterval = 0;
  // The same for the message bases of ZPMBASE.DAT, so that packing the
  // message base list renumbers and erases their files.
  int deletedMessageBaseInterval = 0;
  // Items of ZPBLTS.DAT and ZPDOORS.DAT; every fourth is marked deleted.
  int bulletins = 6;
  int doors = 5;
  std::uint32_t seed = 1;
  CalendarDate today{1993, 7, 14};

  int messagesIn(int base) const { return countOf(leadingMessages, base, messages); }
  int entriesIn(int base) const { return countOf(leadingEntries, base, entries); }

 private:
  static int countOf(const std::vector<int>& leading, int base, int rest) {
    return base <= static_cast<int>(leading.size()) ? leading[static_cast<std::size_t>(base - 1)]
                                                    : rest;
  }
};

// Writes the board below the host directory `root` (drive C: of the board).
void writeSampleBoard(const std::string& root, const SampleOptions& options);

}  // namespace voziza::board
