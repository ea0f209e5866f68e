// The manifest of a folder of the pack archive: what a pack kept there, what
// it wrote in the data directory, and which base files it renamed, each file
// with its length and checksum. The undo reads it to put the board back and
// to refuse when the board has written since; the repair program reads the
// half-written one to finish or drop the folder.
//
// It is text, a line each, fields parted by one blank (every field that may
// hold a blank or a control byte is written with %XX escapes):
//
//   voziza archive 1
//   command M K D:30
//   directory C:\ZEPH\DATA\ (the board's own path)
//   section message base 1
//   kept ZPHEADER.1 HEADER.REP 11340 1a2b3c4d
//   written ZPHEADER.1 6720 5e6f7a8b
//   renamed ZPFILES.5 ZPFILES.3 8610 0badf00d
//   end
//   ...
//   complete
//
// "kept NAME FROM": the file the data directory held as NAME before the
// pack, kept in the folder as NAME; FROM is the name it had in the data
// directory when it was moved there (a backup name, or NAME itself when it
// was copied before the pack). "written NAME": a file the pack left in the
// data directory. "renamed FROM TO": a base file the pack renumbered. A
// section is one base (or the list) of the run; "end" closes it, so that a
// section cut short by a crash is known. The half-written manifest ends
// after its last section; the complete one ends with "complete".
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "store/file_summary.h"

namespace voziza {

// The names of the archive's own files in a folder.
inline constexpr const char* kManifestName = "MANIFEST";
// The marker: the manifest as far as the pack has got. While it is there the
// folder is half-written.
inline constexpr const char* kPartialManifestName = "MANIFEST.NEW";
// Written by the undo once the data directory is as before the pack.
inline constexpr const char* kUndoneMarkName = "UNDONE";

struct KeptFile {
  std::string name;
  std::string from;
  FileSummary summary;
  bool operator==(const KeptFile&) const = default;
};

struct WrittenFile {
  std::string name;
  FileSummary summary;
  bool operator==(const WrittenFile&) const = default;
};

struct RenumberedFile {
  std::string from;
  std::string to;
  FileSummary summary;
  bool operator==(const RenumberedFile&) const = default;
};

struct ArchiveSection {
  std::string what;  // user base, message base 1, the list and its name
  std::vector<KeptFile> kept;
  std::vector<WrittenFile> written;
  std::vector<RenumberedFile> renamed;  // in the order the pack renamed them
  bool operator==(const ArchiveSection&) const = default;
};

struct ArchiveManifest {
  std::vector<std::string> commandLine;  // the pack's arguments
  std::string dataDirectory;             // as the board names it, ending in "\"
  std::vector<ArchiveSection> sections;
  bool operator==(const ArchiveManifest&) const = default;

  // Every file the folder holds, for its size.
  std::uint64_t keptBytes() const;
  // The arguments as one line ("M K D:30"; "(the menu)" for none).
  std::string commandText() const;
};

// The first lines of a manifest, the text of one section, and the last line.
std::string manifestHeaderText(const ArchiveManifest& manifest);
std::string manifestSectionText(const ArchiveSection& section);
inline constexpr std::string_view kManifestCompleteLine = "complete\n";
// The whole complete manifest.
std::string manifestText(const ArchiveManifest& manifest);

struct ManifestReading {
  std::optional<ArchiveManifest> manifest;  // with its closed sections
  bool complete = false;                    // it ends with "complete"
  bool tornSection = false;                 // a last section without its "end"
  std::string problem;                      // why it could not be read at all
};

// Reads a manifest, half-written or complete.
ManifestReading parseManifest(std::string_view text);

}  // namespace voziza
