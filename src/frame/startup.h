// Start-up: finds the board (board_location.h), reads the colour set from
// ZEPHRANE.CFG and the record counts that the totals panel shows, and gives
// the settings record its first values.
#pragma once

#include <cstdint>
#include <functional>
#include <string>

#include "frame/board_location.h"
#include "pack/settings.h"
#include "platform/platform.h"

namespace voziza {

// The length of ZEPHRANE.CFG that start-up reads: the colours lie in bytes
// 197 to 206.
inline constexpr std::uint64_t kBoardConfigurationLength = 207;

// Fills the settings record: the board's facts (the directories from
// locateBoard, the colour set, the record counts, those of base 1 included)
// and the options' defaults. `beforeDataFiles`, when given,
// is called with the data directory as soon as it is known and before any
// data file is opened: where a run takes the lock on it.
void startUp(Platform& platform, Settings& settings,
             const std::function<void(const std::string& dataDirectory)>& beforeDataFiles = {});

// The record counts of ZPFILES.1 and ZPHEADER.1 as they are now.
FirstBaseCounts readFirstBaseCounts(Platform& platform, const BoardFacts& board);

}  // namespace voziza
