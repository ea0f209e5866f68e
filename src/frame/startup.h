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

// Fills the settings record: the directories (locateBoard), the colour set,
// the record counts and the option defaults. `beforeDataFiles`, when given,
// is called with the data directory as soon as it is known and before any
// data file is opened: where a run takes the lock on it.
void startUp(Platform& platform, Settings& settings,
             const std::function<void(const std::string& dataDirectory)>& beforeDataFiles = {});

// selectedFileBase := 1 with the count of ZPFILES.1, selectedMessageBase := 1
// with the count of ZPHEADER.1.
void refreshFirstBaseCounts(Platform& platform, Settings& settings);

}  // namespace voziza
