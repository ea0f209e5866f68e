// Which host directory each DOS drive letter stands for.
//
// VOZIZA_DRIVE_<L> maps drive L to a host directory (VOZIZA_DRIVE_C=/srv/bbs/c).
// Drive C: is the host root when its variable is not set; any other letter
// whose variable is not set names no drive at all.
#pragma once

#include <optional>
#include <string>

#include "platform/environment.h"

namespace voziza {

class DriveMap {
 public:
  explicit DriveMap(const Environment& environment);

  // The host directory of the drive, without a trailing "/" (but "/" itself).
  std::optional<std::string> root(char driveLetter) const;
  // The variable that maps the drive, for messages.
  static std::string variableFor(char driveLetter);
  // The variable that maps the drive a DOS path lies on (the drive of the
  // current directory for a path without one); empty for a host path.
  static std::string variableForPath(const std::string& dosPath,
                                     const std::string& currentDirectory);
  // A host directory in DOS form: the drive whose root contains it (the
  // longest root wins) and the rest with `\` (C:\home\sysop, C:\ for a
  // root), or the host path itself when no drive contains it.
  std::string dosFormOf(const std::string& hostDirectory) const;

 private:
  std::optional<std::string> roots_[26];
  std::optional<std::string> canonicalRoots_[26];
};

}  // namespace voziza
