/*
 * Sends a base's backups either to the archive or to deletion, one branch per call, depending on
 * whether the context has an archive.
 */
#include "pack/archive/kept_backups.h"

#include "store/file_operations.h"

namespace voziza {

void keepOrDeleteBackups(PackContext& context, std::string what,
                         const std::vector<BackupToKeep>& backups,
                         const std::vector<std::string>& written,
                         const std::function<void(std::size_t)>& beforeEach) {
  if (context.archive) {
    // Here every callback runs before the first backup moves, since keepBackups takes the whole
    // list at once; an empty beforeEach skips the loop.
    for (std::size_t i = 0; beforeEach && i < backups.size(); ++i)
      beforeEach(i);
    context.archive->keepBackups(std::move(what), backups, written);
    return;
  }
  for (std::size_t i = 0; i < backups.size(); ++i) {
    if (beforeEach) beforeEach(i);
    deleteFile(context.files(), context.board.dataFile(backups[i].backupName));
  }
}

}  // namespace voziza
