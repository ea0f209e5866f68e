// The end of a base pack, with the archive or without: what U, M and F call
// where their backups go, once the new files and the data directory are on
// the disk.
#pragma once

#include <functional>
#include <string>
#include <vector>

#include "pack/archive/pack_archive.h"
#include "pack/pack_context.h"

namespace voziza {

// Without an archive, deletes the backups in their order, as the board's
// packer does; with one, moves them into the run's folder
// (PackArchive::keepBackups). `beforeEach(i)` runs before backup i goes (the
// panels count the bases). `written` are the base's new files.
void keepOrDeleteBackups(PackContext& context, std::string what,
                         const std::vector<BackupToKeep>& backups,
                         const std::vector<std::string>& written,
                         const std::function<void(std::size_t)>& beforeEach = {});

}  // namespace voziza
