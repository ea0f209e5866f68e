/*
 * Holds the board's file names and record file lengths to literal values. One table goes from file
 * and base number to name and then back through the parser, so both directions must agree on each
 * spelling. A second table gives the parser names with good, bad and missing numbers. The last
 * test works out lengths from a record count and a record size, and checks the limits on records
 * and bases.
 */
#include "store/board_files.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>

namespace voziza {
namespace {

// Changes only the ASCII letters A to Z, so digits and the dot stay and the result does not depend
// on the locale.
std::string lowerCase(std::string name) {
  for (char& c : name) {
    if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
  }
  return name;
}

// The names the board and the packs give their files, spelled out here as
// the board writes them.
TEST(BoardFilesTest, EveryFileHasTheBoardsName) {
  struct Case {
    BoardFile file;
    // 0 marks a file that belongs to no base; it cannot clash with a real base, whose number
    // starts at 1.
    unsigned base;
    const char* name;
    // The name with n in place of the number: INDEX12.REP has INDEXn.REP. A file without a base
    // number repeats its plain name.
    const char* pattern;
  };
  const Case cases[] = {
      {BoardFile::kTerminalConfiguration, 0, "QUARN.CNF", "QUARN.CNF"},
      {BoardFile::kTerminalProgram, 0, "QUARN.EXE", "QUARN.EXE"},
      {BoardFile::kBoardScript, 0, "ZEPHRANE.KRC", "ZEPHRANE.KRC"},
      {BoardFile::kBoardConfiguration, 0, "ZEPHRANE.CFG", "ZEPHRANE.CFG"},
      {BoardFile::kUserFile, 0, "ZPUSER.DAT", "ZPUSER.DAT"},
      {BoardFile::kFileBaseList, 0, "ZPFBASE.DAT", "ZPFBASE.DAT"},
      {BoardFile::kMessageBaseList, 0, "ZPMBASE.DAT", "ZPMBASE.DAT"},
      {BoardFile::kBulletinList, 0, "ZPBLTS.DAT", "ZPBLTS.DAT"},
      {BoardFile::kDoorList, 0, "ZPDOORS.DAT", "ZPDOORS.DAT"},
      {BoardFile::kFileEntries, 3, "ZPFILES.3", "ZPFILES.n"},
      {BoardFile::kMessageHeaders, 12, "ZPHEADER.12", "ZPHEADER.n"},
      {BoardFile::kMessageTexts, 999, "ZPMSG.999", "ZPMSG.n"},
      {BoardFile::kMailIndex, 1, "ZPINDEX.1", "ZPINDEX.n"},
      {BoardFile::kUserBackup, 0, "USER.REP", "USER.REP"},
      {BoardFile::kMailIndexBackup, 12, "INDEX12.REP", "INDEXn.REP"},
      {BoardFile::kHeaderBackup, 0, "HEADER.REP", "HEADER.REP"},
      {BoardFile::kTextBackup, 0, "MSG.REP", "MSG.REP"},
      {BoardFile::kIndexBackup, 0, "INDEX.REP", "INDEX.REP"},
      {BoardFile::kNewHeaders, 0, "HEADER.DAT", "HEADER.DAT"},
      {BoardFile::kNewTexts, 0, "MSG.DAT", "MSG.DAT"},
      {BoardFile::kFileEntriesBackup, 0, "FILES.REP", "FILES.REP"},
      {BoardFile::kNewFileEntries, 7, "ZPFILESN.7", "ZPFILESN.n"},
      {BoardFile::kOldList, 0, "ZPOLD.DAT", "ZPOLD.DAT"},
      {BoardFile::kJournal, 0, "VUROZURI.DAT", "VUROZURI.DAT"},
      {BoardFile::kMailIndexUndo, 0, "MAILUNDO.DAT", "MAILUNDO.DAT"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(boardFileName(c.file, c.base), c.name);
    EXPECT_EQ(boardFileNamePattern(c.file), c.pattern);
    EXPECT_EQ(carriesBaseNumber(c.file), c.base != 0);
    // What a name is, the parser says back, in any letter case.
    for (const std::string& spelling : {std::string(c.name), lowerCase(c.name)}) {
      std::optional<BoardFileName> parsed = parseBoardFileName(spelling);
      ASSERT_TRUE(parsed.has_value());
      EXPECT_EQ(parsed->file, c.file);
      // The table's 0 turns into nullopt: for a file without a base the parser reports no number,
      // not the number 0.
      EXPECT_EQ(parsed->base, c.base != 0 ? std::optional<unsigned>(c.base) : std::nullopt);
    }
  }
  const MessageBaseNames base(5);
  EXPECT_EQ(base.headers, "ZPHEADER.5");
  EXPECT_EQ(base.texts, "ZPMSG.5");
  EXPECT_EQ(base.index, "ZPINDEX.5");
  EXPECT_EQ(mailIndexBackupName(3), "INDEX3.REP");
  EXPECT_EQ(newFileEntriesName(3), "ZPFILESN.3");
}

// One rule for the base number in a name: what a DOS name of a base can
// carry, 1 to 999 in decimal without leading zeros. A name made like a
// base's file with any other number is that file, but of no base.
TEST(BoardFilesTest, ABaseNumberIsOneTo999WithoutLeadingZeros) {
  struct Case {
    const char* name;
    // Without a value, the parser must refuse the name. With a value but no base, it must know the
    // file and drop the number, as for ZPINDEX.1000.
    std::optional<BoardFile> file;
    std::optional<unsigned> base;
  };
  const Case cases[] = {
      {"zpfiles.2", BoardFile::kFileEntries, 2},
      {"ZpHeAdEr.999", BoardFile::kMessageHeaders, 999},
      {"index7.rep", BoardFile::kMailIndexBackup, 7},
      {"ZPINDEX.1000", BoardFile::kMailIndex, std::nullopt},
      {"ZPINDEX.0", BoardFile::kMailIndex, std::nullopt},
      {"ZPMSG.012", BoardFile::kMessageTexts, std::nullopt},
      {"INDEX0.REP", BoardFile::kMailIndexBackup, std::nullopt},
      {"INDEX12345.REP", BoardFile::kMailIndexBackup, std::nullopt},
      {"ZPFILESN.05", BoardFile::kNewFileEntries, std::nullopt},
      // No board file's name at all.
      {"ZPFILES.", std::nullopt, std::nullopt},
      {"ZPFILES.1A", std::nullopt, std::nullopt},
      {"ZPFILES.-1", std::nullopt, std::nullopt},
      {"ZPFILES.1.2", std::nullopt, std::nullopt},
      {"ZPFILESX.1", std::nullopt, std::nullopt},
      {"XZPFILES.1", std::nullopt, std::nullopt},
      {"INDEXA.REP", std::nullopt, std::nullopt},
      {"INDEX1.DAT", std::nullopt, std::nullopt},
      {"ZPUSER.DAT.BAK", std::nullopt, std::nullopt},
      {"", std::nullopt, std::nullopt},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    std::optional<BoardFileName> parsed = parseBoardFileName(c.name);
    // Once both sides agree on having a value, *c.file below can be read whenever parsed holds
    // one.
    ASSERT_EQ(parsed.has_value(), c.file.has_value());
    if (!parsed) continue;
    EXPECT_EQ(parsed->file, *c.file);
    EXPECT_EQ(parsed->base, c.base);
  }
  EXPECT_EQ(parseBaseNumber("1"), 1u);
  EXPECT_EQ(parseBaseNumber("999"), 999u);
  // Refused are the empty string, 0, a leading zero, numbers above 999 and characters that are not
  // digits, even a space in front.
  for (const char* digits : {"", "0", "01", "1000", "99999", "1x", " 1"})
    EXPECT_EQ(parseBaseNumber(digits), std::nullopt) << digits;
}

// A record file needs its count alone when it counts nothing, else record 0
// to its last record whole; one byte less is short.
TEST(BoardFilesTest, ARecordFileNeedsItsCountAndEveryRecordItCounts) {
  // With no records the length is the two-byte count alone. With one it is records 0 and 1 whole:
  // (1 + 1) * 210 = 420.
  EXPECT_EQ(recordFileLength(0, 210), 2u);
  EXPECT_EQ(recordFileLength(1, 210), 420u);
  EXPECT_EQ(recordFileLength(kMostRecords, 255), 32768u * 255);
  // Here record 0 counts whole even when no record follows it: (0 + 1) * 255 = 255, and for two
  // records (2 + 1) * 255 = 765.
  EXPECT_EQ(recordFileLengthWithHeader(0, 255), 255u);
  EXPECT_EQ(recordFileLengthWithHeader(2, 255), 765u);
  // The arguments are the actual length, the count and the record size. Two records of 210 need 3
  // * 210 = 630 bytes, so 629 is short.
  EXPECT_FALSE(isShorterThanItsCount(2, 0, 210));
  EXPECT_TRUE(isShorterThanItsCount(1, 0, 210));
  EXPECT_FALSE(isShorterThanItsCount(630, 2, 210));
  EXPECT_TRUE(isShorterThanItsCount(629, 2, 210));
  EXPECT_EQ(kMostRecords, 32767);
  EXPECT_EQ(kMostBases, 999);
  // Ties the parser's upper limit to the constant, so that changing one without the other fails
  // here.
  EXPECT_EQ(parseBaseNumber(std::to_string(kMostBases)), kMostBases);
  EXPECT_EQ(parseBaseNumber(std::to_string(kMostBases + 1)), std::nullopt);
}

}  // namespace
}  // namespace voziza
