// The board's data directory as the checks see it: the names it holds, and
// its files, opened read-only.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "platform/file_system.h"
#include "store/record_file.h"

namespace voziza {

class DataDirectory {
 public:
  // Lists the directory (`dosPath` ends in "\"); a RuntimeError when it
  // cannot be listed.
  DataDirectory(FileSystem& files, std::string dosPath);

  FileSystem& files() { return files_; }
  const std::string& path() const { return path_; }
  std::string dosPath(std::string_view name) const { return path_ + std::string(name); }
  // Looked up as DOS looks names up, whatever their letter case on the host.
  EntryKind kind(std::string_view name) { return files_.entryKind(dosPath(name)); }
  RecordFile open(std::string_view name) {
    return RecordFile::open(files_, dosPath(name), OpenMode::kReadOnly);
  }
  std::uint64_t size(std::string_view name);
  // Every name in the directory as the host spells it, in byte order.
  const std::vector<std::string>& names() const { return names_; }

 private:
  FileSystem& files_;
  std::string path_;
  std::vector<std::string> names_;
};

}  // namespace voziza
