// Where a pack keeps what it replaces: the archive, a host directory that
// the sysop names in VOZIZA_ARCHIVE, and how many of its folders stay
// (VOZIZA_ARCHIVE_KEEP). Without VOZIZA_ARCHIVE there is no archive and
// every pack deletes its backups as the board's packer does.
#pragma once

#include <optional>
#include <string>

#include "platform/environment.h"

namespace voziza {

inline constexpr const char* kArchiveVariable = "VOZIZA_ARCHIVE";
inline constexpr const char* kArchiveKeepVariable = "VOZIZA_ARCHIVE_KEEP";
inline constexpr unsigned kDefaultArchiveKeep = 7;
inline constexpr unsigned kMostArchiveKeep = 9999;

struct ArchiveSettings {
  std::string directory;  // a host path, without a trailing "/" (but "/" itself)
  unsigned keep = kDefaultArchiveKeep;

  // The host path of a name in the archive directory.
  std::string pathOf(const std::string& name) const;
};

// What is wrong with the two variables, as a clause that names the variable
// and its value: VOZIZA_ARCHIVE must be a host path that begins with "/",
// VOZIZA_ARCHIVE_KEEP a number from 1 to 9999 in decimal digits. An empty
// value counts as unset.
std::optional<std::string> archiveSettingProblem(const Environment& environment);

// The archive, or nothing when VOZIZA_ARCHIVE is unset or empty. Only for
// settings without a problem.
std::optional<ArchiveSettings> readArchiveSettings(const Environment& environment);

}  // namespace voziza
