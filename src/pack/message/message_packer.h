// The message base packer (command M, menu F4, F5 and F6): drops deleted,
// expired and read private messages from one or every message base,
// renumbers the rest, moves every mail pointer and counts new mail again.
#pragma once

#include "pack/pack_context.h"

namespace voziza {

// Packs base selectedMessageBase, or every base when it is 0.
void packMessageBases(PackContext& context);
// Packs base selectedMessageBase.
void packMessageBase(PackContext& context);

}  // namespace voziza
