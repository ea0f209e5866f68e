/*
 * Takes DOS path text apart without asking a file system. parseDosPath finds where a path starts
 * and lists its names with "." and ".." still among them; normalizeComponents resolves those in a
 * second step. pathParts is a separate split that keeps the separators and the dot, and there only
 * the backslash ends a directory.
 */
#include "platform/dos_path.h"

namespace voziza {
namespace {

bool isSeparator(char c) {
  return c == '\\' || c == '/';
}

bool isLetter(char c) {
  return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z');
}

char upperLetter(char c) {
  return (c >= 'a' && c <= 'z') ? static_cast<char>(c - 'a' + 'A') : c;
}

// Leading, doubled and trailing separators give no empty names: \A\\B/ gives A and B.
std::vector<std::string> splitComponents(std::string_view rest) {
  std::vector<std::string> components;
  std::string current;
  for (char c : rest) {
    if (isSeparator(c)) {
      if (!current.empty()) components.push_back(current);
      current.clear();
    } else {
      current.push_back(c);
    }
  }
  if (!current.empty()) components.push_back(current);
  return components;
}

}  // namespace

DosPath parseDosPath(std::string_view path) {
  DosPath parsed;
  if (!path.empty() && path[0] == '/') {
    parsed.base = DosPath::Base::kHostRoot;
  } else if (path.size() >= 2 && isLetter(path[0]) && path[1] == ':') {
    parsed.base = DosPath::Base::kDriveRoot;
    parsed.drive = upperLetter(path[0]);
    // The drive must go before the split, or it would stick to the first name: C:ZEPH\DATA gives
    // ZEPH and DATA.
    path.remove_prefix(2);
  } else if (!path.empty() && path[0] == '\\') {
    parsed.base = DosPath::Base::kCurrentDriveRoot;
  }
  parsed.components = splitComponents(path);
  return parsed;
}

std::vector<std::string> normalizeComponents(const std::vector<std::string>& components) {
  std::vector<std::string> normal;
  for (const std::string& component : components) {
    if (component == ".") continue;
    if (component == "..") {
      // A, B, "..", C becomes A, C; with nothing left to drop, ".." has no effect.
      if (!normal.empty()) normal.pop_back();
      continue;
    }
    normal.push_back(component);
  }
  return normal;
}

PathParts pathParts(std::string_view path) {
  PathParts parts;
  if (path.size() >= 2 && isLetter(path[0]) && path[1] == ':') {
    parts.drive = std::string(path.substr(0, 2));
    path.remove_prefix(2);
  }
  std::size_t slash = path.find_last_of('\\');
  std::string_view file = path;
  if (slash != std::string_view::npos) {
    parts.directory = std::string(path.substr(0, slash + 1));
    file = path.substr(slash + 1);
  }
  // Only the file part is searched, so C:\A.B\C has the name C and no extension. A file called
  // .CFG has an empty name and the extension .CFG.
  std::size_t dot = file.find_last_of('.');
  if (dot == std::string_view::npos) {
    parts.name = std::string(file);
  } else {
    parts.name = std::string(file.substr(0, dot));
    parts.extension = std::string(file.substr(dot));
  }
  return parts;
}

}  // namespace voziza
