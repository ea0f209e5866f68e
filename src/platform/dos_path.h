// DOS paths as text: how one is read, before any file system is asked.
//
// `\` and `/` both separate components. A path that begins with `/` is a host
// absolute path; `X:` names drive X, and what follows is from its root
// (`X:\A` and `X:A` alike); a path that begins with `\` is on the current
// drive; any other path is relative to the current directory.
#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace voziza {

struct DosPath {
  enum class Base {
    kHostRoot,          // /srv/bbs/DATA
    kDriveRoot,         // C:\ZEPH\DATA, C:ZEPH
    kCurrentDriveRoot,  // \ZEPH\DATA
    kCurrentDirectory,  // DATA\ZPUSER.DAT
  };
  Base base = Base::kCurrentDirectory;
  char drive = 0;  // the upper-case drive letter, for kDriveRoot
  // The names between separators, empty ones dropped; "." and ".." are kept
  // for normalizeComponents.
  std::vector<std::string> components;
};

DosPath parseDosPath(std::string_view path);

// Applies "." and ".." to a list of components, as DOS does: ".." at the root
// stays at the root.
std::vector<std::string> normalizeComponents(const std::vector<std::string>& components);

// The kit's "path parts": the drive (letter and colon, or empty), the
// directory (up to and including the last `\`), the name and the extension
// (from the name's last dot on, the dot included).
struct PathParts {
  std::string drive;
  std::string directory;
  std::string name;
  std::string extension;
};
PathParts pathParts(std::string_view path);

}  // namespace voziza
