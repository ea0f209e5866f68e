// The message base packer (command M, menu F4, F5 and F6): drops deleted,
// expired and read private messages from one or every message base,
// renumbers the rest, moves every mail pointer and counts new mail again.
//
// Each base is planned (message_pack_plan.h) just before it is packed
// (message_pack_execution.h), on the main screen's panels. A stop of the
// plan ends the run there (pack/stop.h): the bases before it stay packed.
#pragma once

#include "pack/message/message_decision.h"
#include "pack/pack_context.h"

namespace voziza {

// The pack's options as the command line or the dialogs set them.
MessagePackOptions messagePackOptions(const Settings& settings);

// Packs base selectedMessageBase, or every base 1 to messageBaseCount when
// it is 0, judging the messages on today's date. The run's checks
// (checkMessagePackRun) come before the first base; selectedMessageBase is
// left at the last base packed.
void packMessageBases(PackContext& context);

}  // namespace voziza
