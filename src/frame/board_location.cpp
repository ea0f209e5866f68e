/*
 * Finds three directories in a chain, each link read from what the one before gave: the
 * environment or a search yields the first, a quoted text in a configuration file there the
 * second, and a fixed range of bytes in the compiled script the third. locateBoard runs the steps
 * in that order and ends the run at the first of the two files that is missing. File names are
 * appended directly to the directories, which is why the steps add a closing backslash.
 */
#include "frame/board_location.h"

#include "platform/dos_path.h"
#include "platform/kit_text.h"
#include "platform/termination.h"
#include "store/board_files.h"
#include "store/file_operations.h"
#include "store/record_file.h"

namespace voziza {
namespace {

// The variable that names the terminal program's directory.
constexpr const char* kTerminalVariable = "QUARN";
constexpr std::size_t kDirectoryLength = 120;
constexpr std::uint64_t kScriptDataOffset = 15;
constexpr std::size_t kScriptDataRead = 70;   // bytes 15 to 84, read in one piece
constexpr std::size_t kScriptDataBytes = 65;  // bytes 15 to 79 hold the directory
constexpr char kCtrlZ = 0x1A;

std::string cut(std::string text) {
  if (text.size() > kDirectoryLength) text.resize(kDirectoryLength);
  return text;
}

// The backslash is added before the cut, so the result never exceeds 120 bytes. An empty directory
// becomes a lone backslash.
std::string withBackslash(std::string directory) {
  if (directory.empty() || directory.back() != '\\') directory.push_back('\\');
  return cut(directory);
}

bool isDriveLetterAndColon(std::string_view text) {
  return text.size() >= 2 && text[1] == ':' &&
         ((text[0] >= 'A' && text[0] <= 'Z') || (text[0] >= 'a' && text[0] <= 'z'));
}

// The sysop's first run usually fails here, and the board's own message does
// not say where the program looked: one more line on standard error does.
void tellWhereLooked(Platform& platform, const std::string& dosPath) {
  // An empty name means there is no drive to explain, and the line then ends after the host path.
  std::string variable = platform.files.driveVariable(dosPath);
  std::string line = std::string(platform.programName) + ": looked for " + dosPath + " at " +
                     platform.files.hostPath(dosPath);
  if (!variable.empty()) {
    std::optional<std::string> mapped = platform.environment.get(variable);
    // The last character of the variable's name is taken as the drive letter, so the names
    // driveVariable returns must end in it.
    std::string drive = variable.substr(variable.size() - 1) + ":";
    // A variable set to an empty text is reported like one that is not set.
    if (mapped && !mapped->empty()) {
      line += " (drive " + drive + " is " + *mapped + ", set by " + variable + ")";
    } else if (drive == "C:") {
      line += " (drive C: is the host root; set " + variable + " to map it elsewhere)";
    } else {
      line += " (drive " + drive + " is not mapped; set " + variable + ")";
    }
  }
  platform.console.diagnostic(line);
}

std::string readWholeFile(Platform& platform, const std::string& path) {
  RecordFile file = RecordFile::open(platform.files, path, OpenMode::kReadOnly);
  std::string contents(static_cast<std::size_t>(file.size()), '\0');
  // An empty file is not read at all and gives an empty string.
  if (!contents.empty()) {
    file.read(0, reinterpret_cast<std::uint8_t*>(contents.data()), contents.size());
  }
  file.close();
  return contents;
}

}  // namespace

// A value in the environment wins and is used without a look at the disk. Otherwise the program is
// looked for in the current directory and then in the PATH entries from left to right; if it is
// nowhere, the current directory serves.
std::string findTerminalDirectory(Platform& platform) {
  std::string directory = cut(platform.environment.get(kTerminalVariable).value_or(""));
  if (directory.empty()) {
    std::string found;
    if (platform.files.entryKind(kTerminalProgramName) == EntryKind::kFile) {
      found = kTerminalProgramName;
    } else {
      std::string path = platform.environment.get("PATH").value_or("");
      std::size_t start = 0;
      while (start <= path.size() && found.empty()) {
        std::size_t end = path.find(':', start);
        if (end == std::string::npos) end = path.size();
        std::string entry = path.substr(start, end - start);
        // Moved on before an empty entry is skipped, or the loop would never end. For the PATH
        // "a:b", start goes 0, 2, 4 and stops there, past the length of 3.
        start = end + 1;
        if (entry.empty()) continue;
        char last = entry.back();
        std::string candidate =
            entry + (last == '\\' || last == ':' || last == '/' ? "" : "\\") + kTerminalProgramName;
        if (platform.files.entryKind(candidate) == EntryKind::kFile) found = candidate;
      }
    }
    // A bare program name means it was found in the current directory. The backslash keeps the
    // last part of that path from being taken for a file name.
    if (found.empty() || found == kTerminalProgramName)
      found = platform.files.currentDirectory() + "\\";
    PathParts parts = pathParts(found);
    std::string directoryPart = parts.drive + parts.directory;
    if (isDriveLetterAndColon(directoryPart)) {
      std::string rest = directoryPart.substr(2);
      // Drops the closing backslash but keeps a root's only one: "c:\bbs\" becomes "C:\bbs" here
      // and gets its backslash back at the end, while "c:\" stays "C:\".
      if (rest.size() > 1) rest.pop_back();
      directory = cut(std::string(1, upperCase(directoryPart.substr(0, 1))[0]) + ":" + rest);
    } else {
      // A directory without a drive letter (a host path, or \QUARN on PATH)
      // is used as it stands.
      directory = cut(directoryPart);
    }
  }
  return withBackslash(directory);
}

std::vector<std::string> configurationLines(std::string_view contents) {
  std::size_t end = contents.find(kCtrlZ);
  if (end != std::string_view::npos) contents = contents.substr(0, end);
  std::vector<std::string> lines;
  std::size_t start = 0;
  // A line feed at the very end starts no further line, but empty lines in between are kept.
  while (start < contents.size()) {
    std::size_t lineEnd = contents.find('\n', start);
    std::size_t next = lineEnd == std::string_view::npos ? contents.size() : lineEnd + 1;
    std::string_view line = contents.substr(
        start, (lineEnd == std::string_view::npos ? contents.size() : lineEnd) - start);
    // A carriage return goes only together with a line feed; one at the end of an unfinished last
    // line stays.
    if (lineEnd != std::string_view::npos && !line.empty() && line.back() == '\r') {
      line.remove_suffix(1);
    }
    // Whatever stands beyond 120 bytes is gone before scriptDirectoryFrom looks for the quotes.
    lines.push_back(cut(std::string(line)));
    start = next;
  }
  return lines;
}

std::string scriptDirectoryFrom(const std::vector<std::string>& lines,
                                const std::string& terminalDirectory) {
  std::string directory;
  for (const std::string& line : lines) {
    // Tests the line taken in the previous round, so the loop leaves the first line containing
    // "scriptdir", in lower case, or the last line when none does.
    if (directory.find("scriptdir") != std::string::npos) break;
    directory = line;
  }
  // Takes the text between the first two quotes of that line. With fewer than two quotes, or
  // nothing between them, the terminal directory is used instead.
  std::size_t open = directory.find('"');
  std::size_t close = open == std::string::npos ? std::string::npos : directory.find('"', open + 1);
  directory =
      close == std::string::npos ? std::string() : directory.substr(open + 1, close - open - 1);
  if (directory.empty()) directory = terminalDirectory;
  return withBackslash(directory);
}

std::string dataDirectoryFrom(const std::uint8_t* bytes, std::size_t count) {
  std::string directory;
  for (std::size_t i = 0; i < count && i < kScriptDataBytes; ++i) {
    // Bytes outside the range, spaces among them, are skipped rather than ending the directory:
    // "C:\B" followed by zero bytes and blanks gives "C:\B\".
    if (bytes[i] >= 0x21 && bytes[i] <= 0x7F && directory.size() < kDirectoryLength) {
      directory.push_back(static_cast<char>(bytes[i]));
    }
  }
  if (directory.empty() || directory.back() != '\\') directory.push_back('\\');
  return directory;
}

BoardDirectories locateBoard(Platform& platform) {
  BoardDirectories directories;
  directories.terminal = findTerminalDirectory(platform);
  std::string configuration = directories.terminal + kTerminalConfigurationName;
  // Tested before opening, so that a missing file ends the run with its own message and exit code
  // instead of an error from the open.
  if (!fileExists(platform.files, configuration)) {
    platform.console.writeLine(std::string("I'm sorry, but I can't find the ") +
                               kTerminalConfigurationName + " file anywhere! Please make sure");
    platform.console.writeLine(
        "your Quarn directory is in your path or you have the Quarn environment");
    platform.console.writeLine("variable set.");
    tellWhereLooked(platform, configuration);
    throw ExitProgram{2};
  }

  directories.script = scriptDirectoryFrom(
      configurationLines(readWholeFile(platform, configuration)), directories.terminal);
  std::string script = directories.script + kBoardScriptName;
  if (!fileExists(platform.files, script)) {
    platform.console.writeLine(std::string("I'm sorry, but I can't find the ") +
                               kBoardConfigurationName + " file anywhere!  Please make sure");
    platform.console.writeLine(
        "you have installed Zephrane correctly and have already configured it.");
    tellWhereLooked(platform, script);
    throw ExitProgram{3};
  }

  RecordFile compiledScript = RecordFile::open(platform.files, script, OpenMode::kReadOnly);
  std::uint8_t scriptBytes[kScriptDataRead];
  compiledScript.read(kScriptDataOffset, scriptBytes, kScriptDataRead);
  compiledScript.close();
  // All 70 bytes are handed over, but dataDirectoryFrom looks at the first 65 only.
  directories.data = dataDirectoryFrom(scriptBytes, kScriptDataRead);
  return directories;
}

}  // namespace voziza
