/*
 * Checks the entries of a file base: the short name made from a path, the functions that work on
 * an entry's raw bytes, and reading and writing entries in a file. The raw-byte functions are
 * compared with decoding and encoding the same entry, so the two ways must change together. The
 * file tests build ZPFILES.1 with the test board's own helpers, read and rewrite it through
 * RecordFile, and compare the whole file byte for byte.
 */
#include "store/file_entry_file.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <random>

#include "test_board.h"

namespace voziza {
namespace {

using board::Bytes;

// The dot is there even without an extension, so README gives "README." and an empty path gives
// ".". The extension starts at the first dot after the directory, and its three characters do not
// include that dot.
TEST(ShortNameTest, IsTheNameCutTo8AndTheExtensionCutTo3) {
  struct Case {
    const char* filePath;
    const char* shortName;
  };
  const Case cases[] = {
      {"C:\\FILES\\GAME.ZIP", "GAME.ZIP"},
      {"C:\\FILES\\README", "README."},
      {"C:\\FILES\\ABCDEFGHIJKL.TXT", "ABCDEFGH.TXT"},
      {"C:\\FILES\\X.TAR.GZ", "X.TAR"},  // the extension is cut to ".TAR"
      {"C:\\FILES\\NOTES.", "NOTES.."},
      {"C:\\FILES\\NOTES.TEXT", "NOTES.TEX"},
      {"C:\\FILES\\ONE.Z", "ONE.Z"},
      {"", "."},
      {"C:\\FILES\\", "."},
      {"C:GAME.ZIP", "GAME.ZIP"},           // a drive without a directory
      {"C:\\OLD.DIR\\TOOL", "TOOL."},       // a dot in the directory is no extension
      {"C:\\files\\game.zip", "game.zip"},  // letter case stays
      {"GAME.ZIP", "GAME.ZIP"},
  };
  for (const Case& c : cases)
    EXPECT_EQ(shortName(c.filePath), c.shortName) << c.filePath;
}

// A pass over entries read whole sees and writes what decoding each entry
// and encoding it again would, whatever its bytes after a field's first NUL.
TEST(FileEntryBytesTest, AreWhatDecodingAndEncodingTheEntryGive) {
  // The fixed seed gives the same entries on each run, so a failing round can be repeated.
  std::mt19937 random(5);
  for (int round = 0; round < 200; ++round) {
    RecordBuffer read;
    for (std::size_t i = 0; i < kFileEntrySize; ++i) {
      // Mostly letters, some NULs, so that fields end anywhere.
      const unsigned pick = random() % 8;
      read.bytes[i] = pick == 0 ? 0 : static_cast<std::uint8_t>(pick == 1 ? random() : 'A' + pick);
    }
    // Byte 0 is the delete mark. Setting it in every third round makes sure that deleted entries
    // are met and not left to chance.
    if (round % 3 == 0) read.bytes[0] = 'D';
    FileEntryRecord entry;
    decodeRecord(read, fileEntryLayout(), entry);
    RecordBuffer encoded;
    encodeRecord(entry, fileEntryLayout(), encoded);
    // Left uninitialized and exactly one entry long: rewrittenFileEntry must set each byte and
    // write none beyond.
    std::uint8_t written[kFileEntrySize];
    rewrittenFileEntry(read.bytes.data(), written);
    EXPECT_TRUE(std::equal(written, written + kFileEntrySize, encoded.bytes.begin())) << round;
    EXPECT_EQ(isDeletedEntry(read.bytes.data()), isDeleted(entry)) << round;
    EXPECT_EQ(filePathOf(read.bytes.data()), entry.filePath) << round;
    EXPECT_EQ(fileDateOf(read.bytes.data()), entry.fileDate) << round;
    EXPECT_EQ(shortNameInPlace(entry.filePath).view(), shortName(entry.filePath)) << round;
  }
}

class FileEntryFileTest : public ::testing::Test {
 protected:
  void SetUp() override {
    files = board.makeFileSystem();
    std::filesystem::create_directories(board.dataPath(""));
  }
  // The DOS path of the same file that the tests write and read on the host as ZPFILES.1 through
  // the board.
  static std::string path() { return "C:\\ZEPH\\DATA\\ZPFILES.1"; }

  // Declared before files, so it is destroyed after the file system made from it.
  testing::TestBoard board;
  std::unique_ptr<PosixFileSystem> files;
};

TEST_F(FileEntryFileTest, EveryFieldIsReadFromItsPlaceAndWrittenBackAsItWas) {
  board::FileEntry first;
  first.deleteMark = "D";
  first.filePath = "C:\\FILES\\AREA1\\GAME.ZIP";
  first.text40a = "A game";
  first.text40b = "Uploaded by the sysop";
  first.fileDate = "12-30-92";
  first.text20 = "SYSOP";
  first.text10 = "12 DLs";
  // The largest value three bytes can hold, 0xFFFFFF; it must come back positive.
  first.number3 = 16777215;
  first.tail = {0, 1, 0xFF, 0, 0x80, 7};
  board::FileEntry second;  // every text at its whole width, no NUL
  second.filePath = std::string(80, 'P');
  second.fileDate = std::string(10, 'D');
  second.text10 = std::string(10, 'T');
  second.number3 = 0;
  Bytes original = board::fileEntries({first, second});
  board.writeData("ZPFILES.1", original);

  RecordFile file = RecordFile::open(*files, path(), OpenMode::kReadWrite);
  EXPECT_EQ(file.readRecordCount(), 2);
  FileEntryRecord entry = readFileEntry(file, 1);
  EXPECT_EQ(entry.deleteMark, "D");
  EXPECT_EQ(entry.filePath, "C:\\FILES\\AREA1\\GAME.ZIP");
  EXPECT_EQ(entry.text40a, "A game");
  EXPECT_EQ(entry.text40b, "Uploaded by the sysop");
  EXPECT_EQ(entry.fileDate, "12-30-92");
  EXPECT_EQ(entry.text20, "SYSOP");
  EXPECT_EQ(entry.text10, "12 DLs");
  EXPECT_EQ(entry.number3, "16777215");
  // The length is given because the bytes begin with a NUL, at which a plain C string would end.
  // Unlike the text fields, the tail keeps its bytes after a NUL.
  EXPECT_EQ(entry.tailBytes, std::string("\0\1\xFF\0\x80\7", 6));
  // The entry built above sets no short name; the one read here matches the last part of its file
  // path.
  EXPECT_EQ(entry.shortName, "GAME.ZIP");
  FileEntryRecord full = readFileEntry(file, 2);
  EXPECT_EQ(full.filePath, std::string(80, 'P'));
  EXPECT_EQ(full.number3, "0");

  writeFileEntry(file, 1, entry);
  writeFileEntry(file, 2, full);
  // Closed before the board reads the file by its own way, so that the comparison sees the
  // finished file.
  file.close();
  Bytes written = board.readData("ZPFILES.1");
  EXPECT_EQ(written, original) << testing::firstDifference(original, written);
}

TEST_F(FileEntryFileTest, BytesAfterTheFirstNulOfATextComeBackAsNul) {
  // The explicit lengths keep the bytes behind each NUL: "A.ZIP", a NUL and "junk" make 10, as do
  // the eight characters of the date, a NUL and "x".
  Bytes record = board::Record(kFileEntrySize)
                     .text(1, std::string("A.ZIP\0junk", 10))
                     .text(161, std::string("01-05-93\0x", 10))
                     .bytes();
  board.writeData("ZPFILES.1", board::recordFile(kFileEntrySize, {record}));

  RecordFile file = RecordFile::open(*files, path(), OpenMode::kReadWrite);
  FileEntryRecord entry = readFileEntry(file, 1);
  EXPECT_EQ(entry.filePath, "A.ZIP");
  writeFileEntry(file, 1, entry);
  file.close();
  // The same record without "junk" and "x": decoding dropped them, and encoding filled their
  // places with NULs.
  Bytes expected = board::recordFile(
      kFileEntrySize,
      {board::Record(kFileEntrySize).text(1, "A.ZIP").text(161, "01-05-93").bytes()});
  Bytes written = board.readData("ZPFILES.1");
  EXPECT_EQ(written, expected) << testing::firstDifference(expected, written);
}

}  // namespace
}  // namespace voziza
