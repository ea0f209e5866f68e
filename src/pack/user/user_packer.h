// The user base packer (command U, menu F1 and F6): drops deleted and
// expired users, sorts the rest by name, writes ZPUSER.DAT with its letter
// index and rewrites every mail index to the new user numbering.
#pragma once

#include <cstdint>

#include "pack/pack_context.h"
#include "pack/settings.h"
#include "pack/user/user_pack_plan.h"

namespace voziza {

// The pack on this board that keeps the users who called within `dayLimit`
// days of `today` (a day number); its stage-1 journal names `journalBase`,
// the message base selected when the pack begins.
UserPackRequest userPackRequest(const BoardFacts& board, std::uint16_t dayLimit,
                                std::uint16_t journalBase, std::uint16_t today);
// The pack the settings ask for, on `today`: their day limit and selected
// message base.
UserPackRequest userPackRequest(const Settings& settings, std::uint16_t today);

// Plans the pack of userPackRequest on today's date (user_pack_plan.h) and,
// when the plan stops nowhere, carries it out (user_pack_execution.h) with
// the main screen's panels (user_pack_panels.h), which leave the users kept
// in the totals panel's user count. A stop
// ends the pack as a value (pack/stop.h) before anything has changed; the
// board's missing-index stop first writes the stage-1 journal, which stays
// for the repair program as the board leaves it.
void packUserBase(PackContext& context, std::uint16_t dayLimit, std::uint16_t journalBase);

}  // namespace voziza
