// The user base packer (command U, menu F1 and F6): drops deleted and
// expired users, sorts the rest by name, writes ZPUSER.DAT with its letter
// index and rewrites every mail index to the new user numbering.
#pragma once

#include <cstdint>

#include "pack/pack_context.h"
#include "pack/settings.h"
#include "pack/user/user_pack_plan.h"

namespace voziza {

// The pack the settings ask for, on `today` (a day number): the data
// directory, the message base count, the day limit and the selected message
// base.
UserPackRequest userPackRequest(const Settings& settings, std::uint16_t today);

// Plans the pack (user_pack_plan.h) and, when the plan stops nowhere,
// carries it out (user_pack_execution.h) with the main screen's panels
// (user_pack_panels.h); on return userCount holds the users kept. A stop
// ends the pack as a value (pack/stop.h) before anything has changed; the
// board's missing-index stop first writes the stage-1 journal, which stays
// for the repair program as the board leaves it.
void packUserBase(PackContext& context);

}  // namespace voziza
