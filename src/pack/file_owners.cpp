/*
 * Carries a replaced file's ownership over to its successor; when that is only partly possible, it
 * prints one diagnostic line and lets the pack continue.
 */
#include "pack/file_owners.h"

#include "store/file_operations.h"

namespace voziza {

void giveOwnerOf(PackContext& context, const std::string& replacedPath,
                 const std::string& freshPath, const std::string& finalPath) {
  const OwnerCarried carried = carryOwner(context.files(), replacedPath, freshPath);
  if (!carried.complete) {
    context.console().diagnostic(std::string(context.platform.programName) + ": " +
                                 ownerNotCarriedLine(finalPath, carried));
  }
}

}  // namespace voziza
