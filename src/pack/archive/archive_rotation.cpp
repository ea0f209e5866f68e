/*
 * Reads the archive's folders oldest first, sets aside this board's finished ones and deletes from
 * the front of that list.
 */
#include "pack/archive/archive_rotation.h"

#include <vector>

#include "pack/archive/archive_folders.h"

namespace voziza {

void rotateArchive(FileSystem& files, const ArchiveSettings& settings,
                   const std::string& dataDirectory) {
  std::vector<ArchiveFolder> kept;
  for (ArchiveFolder& folder : readArchiveFolders(files, settings)) {
    const bool finished = folder.state == ArchiveFolder::State::kComplete ||
                          folder.state == ArchiveFolder::State::kUndone;
    if (finished && folder.belongsTo(dataDirectory)) kept.push_back(std::move(folder));
  }
  // Adding to i instead of subtracting from the size avoids unsigned wrap when there are fewer
  // folders than keep; with 9 and keep 7, folders 0 and 1 go.
  for (std::size_t i = 0; i + settings.keep < kept.size(); ++i)
    deleteArchiveFolder(files, kept[i]);
  if (kept.size() > settings.keep) {
    Status synced = files.syncDirectory(settings.directory);
    (void)synced;  // the folders are gone either way; nothing depends on when
  }
}

}  // namespace voziza
