/*
 * Fills a table of 26 drive roots once, in the constructor, and answers from it in both
 * directions: root() turns a letter into a host directory, dosFormOf() a host directory into DOS
 * form. Each root is kept twice, as it was set and with symbolic links resolved; the first is
 * handed out, the second only compared with. A later change to the environment does not reach the
 * table.
 */
#include "platform/drive_map.h"

#include <climits>
#include <cstdlib>

#include "platform/dos_path.h"

namespace voziza {
namespace {

// The size test keeps the root itself: "///" becomes "/", not an empty text.
std::string withoutTrailingSlash(std::string path) {
  while (path.size() > 1 && path.back() == '/')
    path.pop_back();
  return path;
}

std::string canonical(const std::string& path) {
  char resolved[PATH_MAX];
  // realpath fails when, for one, the directory does not exist; the root is then compared as it
  // was written.
  if (realpath(path.c_str(), resolved) == nullptr) return path;
  return resolved;
}

}  // namespace

DriveMap::DriveMap(const Environment& environment) {
  for (char letter = 'A'; letter <= 'Z'; ++letter) {
    std::optional<std::string> value = environment.get(variableFor(letter));
    // An empty value counts as unset, so an empty variable for C still gives "/".
    if (value && !value->empty()) {
      roots_[letter - 'A'] = withoutTrailingSlash(*value);
    } else if (letter == 'C') {
      roots_[letter - 'A'] = "/";
    }
    if (roots_[letter - 'A']) canonicalRoots_[letter - 'A'] = canonical(*roots_[letter - 'A']);
  }
}

std::optional<std::string> DriveMap::root(char driveLetter) const {
  if (driveLetter >= 'a' && driveLetter <= 'z') driveLetter = static_cast<char>(driveLetter - 32);
  if (driveLetter < 'A' || driveLetter > 'Z') return std::nullopt;
  return roots_[driveLetter - 'A'];
}

std::string DriveMap::variableFor(char driveLetter) {
  if (driveLetter >= 'a' && driveLetter <= 'z') driveLetter = static_cast<char>(driveLetter - 32);
  return std::string("VOZIZA_DRIVE_") + driveLetter;
}

std::string DriveMap::variableForPath(const std::string& dosPath,
                                      const std::string& currentDirectory) {
  DosPath parsed = parseDosPath(dosPath);
  // 0 means no drive. It stays for a host path, and for a path without a drive when the current
  // directory has none either.
  char drive = 0;
  if (parsed.base == DosPath::Base::kDriveRoot) {
    drive = parsed.drive;
  } else if (parsed.base != DosPath::Base::kHostRoot) {
    DosPath current = parseDosPath(currentDirectory);
    if (current.base == DosPath::Base::kDriveRoot) drive = current.drive;
  }
  return drive == 0 ? std::string() : variableFor(drive);
}

std::string DriveMap::dosFormOf(const std::string& hostDirectory) const {
  std::string directory = withoutTrailingSlash(hostDirectory);
  int bestLetter = -1;
  std::size_t bestLength = 0;
  for (int i = 0; i < 26; ++i) {
    if (!canonicalRoots_[i]) continue;
    const std::string& root = *canonicalRoots_[i];
    // The character behind the root must be a slash, or /srv/bbs would seem to contain /srv/bbs2.
    bool contains = root == "/"
                        ? directory.front() == '/'
                        : directory == root || (directory.size() > root.size() &&
                                                directory.compare(0, root.size(), root) == 0 &&
                                                directory[root.size()] == '/');
    // Counting "/" as 0 leaves the leading slash in the rest, so /home/sysop becomes \home\sysop
    // behind the drive.
    std::size_t length = root == "/" ? 0 : root.size();
    // Only a longer root replaces the one found, so of two drives with the same root the earlier
    // letter wins.
    if (contains && (bestLetter < 0 || length > bestLength)) {
      bestLetter = i;
      bestLength = length;
    }
  }
  if (bestLetter < 0) return directory;
  std::string rest = directory.substr(bestLength);
  for (char& c : rest) {
    if (c == '/') c = '\\';
  }
  if (rest.empty()) rest = "\\";
  return std::string(1, static_cast<char>('A' + bestLetter)) + ":" + rest;
}

}  // namespace voziza
