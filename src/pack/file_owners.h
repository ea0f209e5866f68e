// Files that a pack writes in place of others keep the board's owners: a
// pack run by root (from cron, say) would otherwise leave the board's files
// root's, which the board could no longer write. Every new file gets the
// owner, group and permission bits of the file it replaces, right after it
// is created and before it takes the old file's name.
#pragma once

#include <string>

#include "pack/pack_context.h"

namespace voziza {

// Gives the new file `freshPath` the owner, group and permission bits of
// `replacedPath`. Where this process may not give it that owner or group (a
// user who is not root cannot give a file away), the pack goes on and one
// line on standard error names `finalPath`, the name the new file ends
// under, and the owner it has now. A failure to look at or change either
// file ends the run with a RuntimeError.
void giveOwnerOf(PackContext& context, const std::string& replacedPath,
                 const std::string& freshPath, const std::string& finalPath);

}  // namespace voziza
