// The file base packer (command F, menu F2, F3 and F6): drops deleted
// entries and, on request, entries whose file is gone, and sorts the rest by
// name or date in either direction.
#pragma once

#include "pack/pack_context.h"

namespace voziza {

// Packs base selectedFileBase, or every base when it is 0.
void packFileBases(PackContext& context);
// Packs base selectedFileBase.
void packFileBase(PackContext& context);

}  // namespace voziza
