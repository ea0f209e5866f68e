/*
 * Lists the directory once, at construction, so names() is a snapshot that later changes do not
 * reach, while size opens the file anew on each call.
 */
#include "check/data_directory.h"

#include "platform/termination.h"

namespace voziza {

DataDirectory::DataDirectory(FileSystem& files, std::string dosPath)
    : files_(files), path_(std::move(dosPath)) {
  Result<std::vector<std::string>> listed = files_.list(path_);
  if (!listed.isOk()) throw RuntimeError{listed.status().dosError(), listed.status().detail()};
  names_ = std::move(listed.value());
}

std::uint64_t DataDirectory::size(std::string_view name) {
  RecordFile file = open(name);
  const std::uint64_t bytes = file.size();
  file.close();
  return bytes;
}

}  // namespace voziza
