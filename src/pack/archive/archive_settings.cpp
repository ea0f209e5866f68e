/*
 * Turns two environment variables into the archive's directory and folder count. One function
 * words what is wrong with them and the other reads them, both through the same helpers, so they
 * agree on what counts as unset or malformed.
 */
#include "pack/archive/archive_settings.h"

#include "platform/visible_text.h"

namespace voziza {
namespace {

std::optional<std::string> valueOf(const Environment& environment, const char* name) {
  std::optional<std::string> value = environment.get(name);
  if (!value || value->empty()) return std::nullopt;
  return value;
}

std::optional<unsigned> keepCount(const std::string& text) {
  // Four digits at most keep the sum from overflowing; leading zeros count towards them, so "0007"
  // is 7 but "00007" is refused.
  if (text.empty() || text.size() > 4) return std::nullopt;
  unsigned count = 0;
  for (char c : text) {
    if (c < '0' || c > '9') return std::nullopt;
    count = count * 10 + static_cast<unsigned>(c - '0');
  }
  if (count < 1 || count > kMostArchiveKeep) return std::nullopt;
  return count;
}

std::string withoutTrailingSlashes(std::string path) {
  // Stops at one character, so "///" becomes "/" and not an empty path, while "/a//" becomes "/a".
  while (path.size() > 1 && path.back() == '/')
    path.pop_back();
  return path;
}

}  // namespace

std::string ArchiveSettings::pathOf(const std::string& name) const {
  return directory == "/" ? "/" + name : directory + "/" + name;
}

std::optional<std::string> archiveSettingProblem(const Environment& environment) {
  if (std::optional<std::string> directory = valueOf(environment, kArchiveVariable)) {
    if (directory->front() != '/') {
      return std::string(kArchiveVariable) + " is \"" + visibleText(*directory) +
             "\", which is not a host directory (its path must begin with /)";
    }
  }
  // Checked even when no archive is named, but a bad directory is reported first and hides a bad
  // count.
  if (std::optional<std::string> keep = valueOf(environment, kArchiveKeepVariable)) {
    if (!keepCount(*keep)) {
      return std::string(kArchiveKeepVariable) + " is \"" + visibleText(*keep) +
             "\", which is not a number of folders from 1 to " + std::to_string(kMostArchiveKeep);
    }
  }
  return std::nullopt;
}

std::optional<ArchiveSettings> readArchiveSettings(const Environment& environment) {
  std::optional<std::string> directory = valueOf(environment, kArchiveVariable);
  if (!directory) return std::nullopt;
  ArchiveSettings settings;
  settings.directory = withoutTrailingSlashes(*directory);
  if (std::optional<std::string> keep = valueOf(environment, kArchiveKeepVariable)) {
    // A malformed count leaves the default in place without a word, which is why
    // archiveSettingProblem has to be asked first.
    if (std::optional<unsigned> count = keepCount(*keep)) settings.keep = *count;
  }
  return settings;
}

}  // namespace voziza
