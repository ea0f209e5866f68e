// The user base packer (command U, menu F1 and F6): drops deleted and
// expired users, sorts the rest by name, writes ZPUSER.DAT with its letter
// index and rewrites every mail index to the new user numbering.
#pragma once

#include "pack/pack_context.h"

namespace voziza {

void packUserBase(PackContext& context);

}  // namespace voziza
