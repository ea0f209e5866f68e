/*
 * Turns an archive manifest into text and back. The writers build the text in layers, with header
 * lines first, then each section closed by its end line, then the closing line; each layer can
 * also be written alone, so a manifest can grow section by section. Fields are split at single
 * blanks, so free text goes through the escaping helpers on the way out and back. The parser walks
 * the lines with at most one section open and moves it into the manifest once its end line is
 * read. Damage is reported as a problem text without a manifest, while a text that merely stops
 * early still gives its closed sections.
 */
#include "store/archive_manifest.h"

#include <charconv>
#include <cstdio>

namespace voziza {
namespace {

constexpr std::string_view kFirstLine = "voziza archive 1";

// Takes an unsigned byte because the high bytes would be negative in a signed char and pass for
// control bytes. The percent sign is escaped too, since it begins every escape.
bool needsEscape(unsigned char c) {
  return c <= ' ' || c == '%' || c >= 0x7f;
}

// "a b" becomes "a%20b". A text that is itself one percent sign becomes "%25", so it can't be
// mistaken for the empty text.
std::string escaped(std::string_view text) {
  std::string out;
  for (char c : text) {
    const auto byte = static_cast<unsigned char>(c);
    if (!needsEscape(byte)) {
      out.push_back(c);
      continue;
    }
    // Room for the percent sign, two digits and the terminating zero.
    char hex[4];
    std::snprintf(hex, sizeof hex, "%%%02X", byte);
    out += hex;
  }
  return out.empty() ? "%" : out;  // a lone % stands for the empty text
}

// Takes lower-case digits as well, though the writer makes upper-case ones; -1 marks a character
// that is no hex digit.
int hexValue(char c) {
  if (c >= '0' && c <= '9') return c - '0';
  if (c >= 'A' && c <= 'F') return c - 'A' + 10;
  if (c >= 'a' && c <= 'f') return c - 'a' + 10;
  return -1;
}

std::optional<std::string> unescaped(std::string_view text) {
  // Must come before the loop, which would refuse a lone percent sign as an escape cut short.
  if (text == "%") return std::string();
  std::string out;
  for (std::size_t i = 0; i < text.size(); ++i) {
    if (text[i] != '%') {
      out.push_back(text[i]);
      continue;
    }
    // Both digits must lie inside the text: "%2" has size 2 and is refused at i = 0, "%20" has
    // size 3 and passes.
    if (i + 2 >= text.size()) return std::nullopt;
    const int high = hexValue(text[i + 1]);
    const int low = hexValue(text[i + 2]);
    if (high < 0 || low < 0) return std::nullopt;
    out.push_back(static_cast<char>(high * 16 + low));
    i += 2;
  }
  return out;
}

// Pads the checksum to eight digits, the exact length summaryOf demands when it reads the pair
// back.
std::string summaryText(const FileSummary& summary) {
  char crc[9];
  std::snprintf(crc, sizeof crc, "%08x", static_cast<unsigned>(summary.checksum));
  return std::to_string(summary.size) + " " + crc;
}

// The fields are views into the line, so the manifest text must outlive them. Two blanks in a row
// or one at the end give an empty field, which upsets the field counts the parser checks. An empty
// line gives one empty field, so callers may read the first field without a test.
std::vector<std::string_view> fieldsOf(std::string_view line) {
  std::vector<std::string_view> fields;
  std::size_t start = 0;
  while (start <= line.size()) {
    std::size_t blank = line.find(' ', start);
    if (blank == std::string_view::npos) blank = line.size();
    fields.push_back(line.substr(start, blank - start));
    start = blank + 1;
  }
  return fields;
}

std::optional<FileSummary> summaryOf(std::string_view size, std::string_view crc) {
  FileSummary summary;
  auto [sizeEnd, sizeError] = std::from_chars(size.data(), size.data() + size.size(), summary.size);
  auto [crcEnd, crcError] =
      std::from_chars(crc.data(), crc.data() + crc.size(), summary.checksum, 16);
  // Each number must use up its whole field: "12x" parses as 12 but stops before the end, so it is
  // refused.
  if (sizeError != std::errc() || sizeEnd != size.data() + size.size() || crcError != std::errc() ||
      crcEnd != crc.data() + crc.size() || crc.size() != 8) {
    return std::nullopt;
  }
  return summary;
}

// Reads one line of a section into it; false when the line is no such line.
bool readSectionLine(const std::vector<std::string_view>& f, ArchiveSection& section) {
  // The field count is part of the match. A known word with too few or too many fields falls
  // through to the final false, and the parser then calls the line damaged.
  if (f[0] == "kept" && f.size() == 5) {
    std::optional<FileSummary> summary = summaryOf(f[3], f[4]);
    if (!summary) return false;
    section.kept.push_back({std::string(f[1]), std::string(f[2]), *summary});
    return true;
  }
  if (f[0] == "written" && f.size() == 4) {
    std::optional<FileSummary> summary = summaryOf(f[2], f[3]);
    if (!summary) return false;
    section.written.push_back({std::string(f[1]), *summary});
    return true;
  }
  if (f[0] == "renamed" && f.size() == 5) {
    std::optional<FileSummary> summary = summaryOf(f[3], f[4]);
    if (!summary) return false;
    section.renamed.push_back({std::string(f[1]), std::string(f[2]), *summary});
    return true;
  }
  return false;
}

}  // namespace

std::uint64_t ArchiveManifest::keptBytes() const {
  std::uint64_t bytes = 0;
  for (const ArchiveSection& section : sections) {
    for (const KeptFile& file : section.kept)
      bytes += file.summary.size;
  }
  return bytes;
}

std::string ArchiveManifest::commandText() const {
  if (commandLine.empty()) return "(the menu)";
  std::string text;
  // Joined without escapes, for reading by people; an argument holding a blank can't be told from
  // two here, unlike in the header line.
  for (const std::string& argument : commandLine)
    text += (text.empty() ? "" : " ") + argument;
  return text;
}

// With no arguments the second line is the bare word "command", which the parser reads back as an
// empty command line.
std::string manifestHeaderText(const ArchiveManifest& manifest) {
  std::string text = std::string(kFirstLine) + "\ncommand";
  for (const std::string& argument : manifest.commandLine)
    text += " " + escaped(argument);
  return text + "\ndirectory " + escaped(manifest.dataDirectory) + "\n";
}

// File names go out unescaped, so they must hold no blank or newline: one blank would add a field
// and make the line unreadable. Only the section's title is escaped.
std::string manifestSectionText(const ArchiveSection& section) {
  std::string text = "section " + escaped(section.what) + "\n";
  for (const KeptFile& file : section.kept)
    text += "kept " + file.name + " " + file.from + " " + summaryText(file.summary) + "\n";
  for (const WrittenFile& file : section.written)
    text += "written " + file.name + " " + summaryText(file.summary) + "\n";
  for (const RenumberedFile& file : section.renamed)
    text += "renamed " + file.from + " " + file.to + " " + summaryText(file.summary) + "\n";
  return text + "end\n";
}

std::string manifestText(const ArchiveManifest& manifest) {
  std::string text = manifestHeaderText(manifest);
  for (const ArchiveSection& section : manifest.sections)
    text += manifestSectionText(section);
  return text + std::string(kManifestCompleteLine);
}

ManifestReading parseManifest(std::string_view text) {
  ManifestReading reading;
  std::vector<std::string_view> lines;
  // An empty text counts as whole, which keeps the pop_back below from running on an empty list.
  bool lastLineWhole = text.empty() || text.back() == '\n';
  for (std::size_t start = 0; start < text.size();) {
    std::size_t end = text.find('\n', start);
    if (end == std::string_view::npos) end = text.size();
    lines.push_back(text.substr(start, end - start));
    start = end + 1;
  }
  // A last line without its newline was being written when the run stopped.
  if (!lastLineWhole) lines.pop_back();
  // The size is tested first, so the three header lines can be indexed without further checks.
  if (lines.size() < 3 || lines[0] != kFirstLine) {
    reading.problem = "it does not begin as a manifest of this archive";
    return reading;
  }
  ArchiveManifest manifest;
  std::vector<std::string_view> command = fieldsOf(lines[1]);
  std::vector<std::string_view> directory = fieldsOf(lines[2]);
  if (command[0] != "command" || directory.size() != 2 || directory[0] != "directory") {
    reading.problem = "its command or directory line is damaged";
    return reading;
  }
  for (std::size_t i = 1; i < command.size(); ++i) {
    std::optional<std::string> argument = unescaped(command[i]);
    if (!argument) {
      reading.problem = "its command line is damaged";
      return reading;
    }
    manifest.commandLine.push_back(*argument);
  }
  std::optional<std::string> dataDirectory = unescaped(directory[1]);
  if (!dataDirectory) {
    reading.problem = "its directory line is damaged";
    return reading;
  }
  manifest.dataDirectory = *dataDirectory;
  // The section being read; it joins the manifest only at its end line.
  std::optional<ArchiveSection> open;
  for (std::size_t i = 3; i < lines.size(); ++i) {
    std::vector<std::string_view> f = fieldsOf(lines[i]);
    // "complete" counts only as the last line. Anywhere else it matches no branch and is reported
    // as damage, as is a section line inside a section that is still open.
    const bool last = i + 1 == lines.size();
    if (!open && f[0] == "complete" && f.size() == 1 && last) {
      reading.complete = true;
    } else if (!open && f[0] == "section" && f.size() == 2 && unescaped(f[1])) {
      open = ArchiveSection{*unescaped(f[1]), {}, {}, {}};
    } else if (open && f[0] == "end" && f.size() == 1) {
      manifest.sections.push_back(std::move(*open));
      // Moving the section out leaves the optional engaged, so without the reset the next section
      // line would be refused and a finished manifest would look torn.
      open.reset();
    } else if (!open || !readSectionLine(f, *open)) {
      reading.problem = "line " + std::to_string(i + 1) + " is damaged";
      return reading;
    }
  }
  // A section still open here is only flagged; the lines read into it are not in the manifest
  // handed back.
  reading.tornSection = open.has_value();
  if (reading.tornSection && reading.complete) reading.complete = false;
  reading.manifest = std::move(manifest);
  return reading;
}

}  // namespace voziza
