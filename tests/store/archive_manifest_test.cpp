/*
 * Checks that an archive manifest survives the trip to text and back, and that a text cut short or
 * damaged is not taken for a whole one. One sample manifest with two sections feeds the tests: it
 * is written out and parsed again, cut at each length below its full one, or given a line too
 * many. The parser's reading keeps the manifest, the complete mark and the problem text apart, so
 * the tests judge them separately.
 */
#include "store/archive_manifest.h"

#include <gtest/gtest.h>

#include <string>

namespace voziza {
namespace {

ArchiveManifest twoSections() {
  ArchiveManifest manifest;
  // The last argument holds a space, a percent sign and a tab, which must be written as %20, %25
  // and %09 so that it stays one word on its line.
  manifest.commandLine = {"M", "K", "D:30", "odd arg%\t"};
  manifest.dataDirectory = "C:\\MY BOARD\\DATA\\";
  manifest.sections = {
      {"message base 1",
       {{"ZPHEADER.1", "HEADER.REP", {11340, 0x1a2b3c4d}}, {"ZPMSG.1", "MSG.REP", {0, 0}}},
       {{"ZPHEADER.1", {6720, 0xdeadbeef}}},
       {}},
      {"list ZPFBASE.DAT",
       {{"ZPFBASE.DAT", "ZPFBASE.DAT", {402, 7}}},
       {},
       {{"ZPFILES.5", "ZPFILES.3", {8610, 0x0badf00d}}}},
  };
  return manifest;
}

TEST(ArchiveManifestTest, AManifestReadsBackAsWritten) {
  const ArchiveManifest manifest = twoSections();
  const std::string text = manifestText(manifest);
  EXPECT_NE(text.find("command M K D:30 odd%20arg%25%09\n"), std::string::npos) << text;
  EXPECT_NE(text.find("directory C:\\MY%20BOARD\\DATA\\\n"), std::string::npos) << text;
  EXPECT_NE(text.find("kept ZPHEADER.1 HEADER.REP 11340 1a2b3c4d\n"), std::string::npos);
  EXPECT_TRUE(text.ends_with("end\ncomplete\n"));
  const ManifestReading reading = parseManifest(text);
  EXPECT_TRUE(reading.complete);
  EXPECT_FALSE(reading.tornSection);
  ASSERT_TRUE(reading.manifest) << reading.problem;
  EXPECT_EQ(*reading.manifest, manifest);
  // Only the first list of each section counts: 11340 + 0 from the message base and 402 from the
  // list. The 6720 and 8610 bytes in the other lists are left out.
  EXPECT_EQ(reading.manifest->keptBytes(), 11340u + 402u);
  EXPECT_EQ(reading.manifest->commandText(), "M K D:30 odd arg%\t");
}

// What a crash while the marker grows leaves: any first part of it. Only
// closed sections count, and nothing cut short reads as complete.
TEST(ArchiveManifestTest, AManifestCutShortKeepsItsClosedSectionsOnly) {
  const ArchiveManifest manifest = twoSections();
  const std::string whole = manifestText(manifest);
  const std::size_t header = manifestHeaderText(manifest).size();
  const std::size_t firstSection = header + manifestSectionText(manifest.sections[0]).size();
  // The text is the header, the sections and then the complete line, so taking that line off the
  // whole gives the end of the second section.
  const std::size_t secondSection = whole.size() - kManifestCompleteLine.size();
  // The last length tried lacks only the final newline, and even that must not read as complete.
  for (std::size_t length = 0; length < whole.size(); ++length) {
    SCOPED_TRACE("the first " + std::to_string(length) + " bytes");
    const ManifestReading reading = parseManifest(std::string_view(whole).substr(0, length));
    EXPECT_FALSE(reading.complete);
    if (length < header) continue;  // the header's last line may be cut too
    ASSERT_TRUE(reading.manifest) << reading.problem;
    const std::size_t closed = length < firstSection ? 0 : length < secondSection ? 1 : 2;
    EXPECT_EQ(reading.manifest->sections.size(), closed);
  }
}

TEST(ArchiveManifestTest, DamagedLinesAreNoManifest) {
  const std::string good = manifestText(twoSections());
  struct Case {
    const char* what;
    std::string text;
  };
  const Case cases[] = {
      {"another first line", "voziza archive 2\ncommand U\ndirectory C:\\\ncomplete\n"},
      {"no directory line", "voziza archive 1\ncommand U\ncomplete\n"},
      {"a bad checksum",
       "voziza archive 1\ncommand U\ndirectory C:\\\nsection u\n"
       "kept ZPUSER.DAT USER.REP 10 123\nend\ncomplete\n"},
      {"a line outside a section",
       "voziza archive 1\ncommand U\ndirectory C:\\\n"
       "written ZPUSER.DAT 1 00000000\ncomplete\n"},
      {"a bad escape", "voziza archive 1\ncommand %4\ndirectory C:\\\ncomplete\n"},
      {"a line after complete", good + "end\n"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    const ManifestReading reading = parseManifest(c.text);
    // Either one may still be set for a damaged text, but not both together.
    EXPECT_FALSE(reading.complete && reading.manifest);
    EXPECT_FALSE(reading.problem.empty());
  }
}

}  // namespace
}  // namespace voziza
