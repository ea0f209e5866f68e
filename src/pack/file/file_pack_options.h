// The options of a file base pack (command F and the menu's file dialog).
#pragma once

namespace voziza {

struct FilePackOptions {
  enum class SortKey {
    kName,  // the entry's short name (name.ext)
    kDate,  // its fileDate text, compared as text
  };
  SortKey sortKey = SortKey::kName;
  bool reverse = false;  // descending instead of ascending
  // K: drop the live entries whose file is not on disk.
  bool dropMissingFiles = false;
};

}  // namespace voziza
