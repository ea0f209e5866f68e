// A realistic, deterministic board of any size up to the formats' limits,
// written from a seed: users, message bases with their texts and mail
// indexes, file bases with the files they list, and the four lists. Its
// dates straddle `today`, and it holds deleted records, expired users,
// private mail that was read, messages without text, missing files and the
// like, so that every pack has work to do.
#pragma once

#include <cstdint>
#include <string>

#include "platform/kit_dates.h"

namespace voziza::board {

struct SampleOptions {
  int users = 60;
  int messageBases = 3;
  int messages = 80;  // per message base
  int fileBases = 3;
  int entries = 40;  // per file base
  std::uint32_t seed = 1;
  CalendarDate today{1993, 7, 14};
};

// Writes the board below the host directory `root` (drive C: of the board).
void writeSampleBoard(const std::string& root, const SampleOptions& options);

}  // namespace voziza::board
