/*
 * Tries a rename and falls back to copy and delete across file systems; any other rename error is
 * thrown before anything is copied, leaving the source where it was.
 */
#include "pack/archive/archive_transfer.h"

#include "platform/dos_error.h"
#include "platform/termination.h"
#include "store/file_operations.h"
#include "store/file_summary.h"

namespace voziza {

Transfer transferFile(FileSystem& files, const std::string& from, const std::string& to) {
  Status renamed = files.rename(from, to);
  if (renamed.isOk()) return Transfer::kRenamed;
  if (renamed.dosError() != dos::kNotSameDevice)
    throw RuntimeError{renamed.dosError(), renamed.detail()};
  copyFile(files, from, to);
  deleteFile(files, from);
  return Transfer::kCopied;
}

}  // namespace voziza
