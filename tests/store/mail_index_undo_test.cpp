#include "store/mail_index_undo.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <vector>

#include "test_board.h"
#include "testing/map_environment.h"
#include "testing/memory_file_system.h"

namespace voziza {
namespace {

using board::Bytes;
using State = MailIndexUndoReading::State;

MailIndexUndo commandH() {
  MailIndexUndo undo;
  undo.command = 'H';
  // Base 1 grows past its old end (no old bytes of the new entry), base 2
  // was empty, base 3 is longer than the new entry.
  undo.indexes = {{1, 18, {{0, {5, 0}}}}, {2, 0, {}}, {3, 24, {{0, {7, 0}}, {18, {1, 2, 3}}}}};
  return undo;
}

// The layout to the byte: header, one index with one stretch, length and
// CRC-32 (as zlib computes it).
TEST(MailIndexUndoTest, TheWorkFileHasItsLayoutToTheByte) {
  MailIndexUndo undo;
  undo.command = 'X';
  undo.base = 1;
  undo.limit = -3;
  undo.indexes = {{1, 18, {{6, {7, 8}}}}};
  const Bytes expected = {'M', 'A', 'I', 'L', 'U', 'N', 'D', 'O', 'X', 1,    0,    0xFD, 0xFF, 1,
                          0,   1,   0,   18,  0,   0,   0,   1,   0,   6,    0,    0,    0,    2,
                          0,   0,   0,   7,   8,   33,  0,   0,   0,   0x7D, 0x22, 0xAF, 0x1D};
  EXPECT_EQ(encodeMailIndexUndo(undo), expected);
  const MailIndexUndoReading reading = decodeMailIndexUndo(expected);
  EXPECT_EQ(reading.state, State::kComplete);
  EXPECT_EQ(reading.undo, undo);
}

TEST(MailIndexUndoTest, ACompleteWorkFileReadsBackAsWritten) {
  std::vector<MailIndexUndo> cases = {commandH(), MailIndexUndo{'A', 0, 0, {}}};
  MailIndexUndo wide{'A', 65535, 0, {{65535, 196611, {{3, Bytes(70000, 0xAB)}}}}};
  cases.push_back(wide);
  for (const MailIndexUndo& undo : cases) {
    SCOPED_TRACE(commandLineOf(undo));
    const MailIndexUndoReading reading = decodeMailIndexUndo(encodeMailIndexUndo(undo));
    EXPECT_EQ(reading.state, State::kComplete);
    EXPECT_EQ(reading.undo, undo);
  }
}

// What a crash while the work file is written can leave: any first part of
// it, the rest missing or zero, a changed byte, or a first block that never
// reached the disk. None of it passes as complete, nor as someone else's.
TEST(MailIndexUndoTest, AShortOrTornWorkFileIsIncomplete) {
  const Bytes whole = encodeMailIndexUndo(commandH());
  for (std::size_t length = 0; length < whole.size(); ++length) {
    SCOPED_TRACE("the first " + std::to_string(length) + " bytes");
    Bytes part(whole.begin(), whole.begin() + static_cast<std::ptrdiff_t>(length));
    EXPECT_EQ(decodeMailIndexUndo(part).state, State::kIncomplete);
    part.resize(whole.size(), 0);
    EXPECT_EQ(decodeMailIndexUndo(part).state, State::kIncomplete);
  }
  for (std::size_t at = 8; at < whole.size(); ++at) {
    SCOPED_TRACE("byte " + std::to_string(at) + " changed");
    Bytes torn = whole;
    torn[at] ^= 0x40;
    EXPECT_EQ(decodeMailIndexUndo(torn).state, State::kIncomplete);
  }
  Bytes firstBlockLost = encodeMailIndexUndo({'A', 1, 0, {{1, 75003, {{3, Bytes(75000, 9)}}}}});
  std::fill(firstBlockLost.begin(), firstBlockLost.begin() + 4096, 0);
  EXPECT_EQ(decodeMailIndexUndo(firstBlockLost).state, State::kIncomplete);
}

// Bytes that begin otherwise, and a whole file whose CRC holds but whose
// contents no command writes.
TEST(MailIndexUndoTest, OtherBytesAreForeign) {
  const Bytes text = {'h', 'e', 'l', 'l', 'o', '\n'};
  EXPECT_EQ(decodeMailIndexUndo(text).state, State::kForeign);
  EXPECT_EQ(decodeMailIndexUndo(Bytes{'M', 'A', 'X'}).state, State::kForeign);

  MailIndexUndo unknownCommand = commandH();
  unknownCommand.command = 'Q';
  EXPECT_EQ(decodeMailIndexUndo(encodeMailIndexUndo(unknownCommand)).state, State::kForeign);
  MailIndexUndo beyondTheLength = commandH();
  beyondTheLength.indexes[0].stretches[0].position = 17;  // 2 bytes at 17 of 18
  EXPECT_EQ(decodeMailIndexUndo(encodeMailIndexUndo(beyondTheLength)).state, State::kForeign);
}

TEST(MailIndexUndoTest, CommandLinesNameTheCommandAsItRan) {
  EXPECT_EQ(commandLineOf(commandH()), "voziza H");
  EXPECT_EQ(commandLineOf(MailIndexUndo{'A', 2, 0, {}}), "voziza A B:2");
  EXPECT_EQ(commandLineOf(MailIndexUndo{'X', 0, -25536, {}}), "voziza X B:0 D:-25536");
}

TEST(MailIndexUndoTest, WrittenWholeToTheDataDirectoryAndDeleted) {
  testing::TestBoard board;
  std::filesystem::create_directories(board.dataPath(""));
  auto files = board.makeFileSystem();
  const std::string data = "C:\\ZEPH\\DATA\\";
  EXPECT_FALSE(mailIndexUndoExists(*files, data));
  writeMailIndexUndo(*files, data, commandH());
  EXPECT_EQ(board.readData("MAILUNDO.DAT"), encodeMailIndexUndo(commandH()));
  EXPECT_TRUE(mailIndexUndoExists(*files, data));
  deleteMailIndexUndo(*files, data);
  EXPECT_FALSE(board.dataExists("MAILUNDO.DAT"));
}

// The reader looks the work file up before it reads it: what stands under
// its name, and a file that is there but cannot be read, are told apart.
TEST(MailIndexUndoTest, TheReaderTellsWhatStandsUnderTheWorkFilesName) {
  MapEnvironment environment;
  MemoryFileSystem files(environment);
  const std::string data = "C:\\DATA\\";
  files.makeDirectory("/DATA");
  EXPECT_EQ(readMailIndexUndo(files, data).state, State::kAbsent);

  writeMailIndexUndo(files, data, commandH());
  MailIndexUndoReading reading = readMailIndexUndo(files, data);
  EXPECT_EQ(reading.state, State::kComplete);
  EXPECT_EQ(reading.undo, commandH());
  EXPECT_EQ(reading.length, encodeMailIndexUndo(commandH()).size());

  files.writeFile("/DATA/MAILUNDO.DAT", Bytes{'M', 'A', 'I', 'L'});
  reading = readMailIndexUndo(files, data);
  EXPECT_EQ(reading.state, State::kIncomplete);
  EXPECT_EQ(reading.length, 4u);

  files.setReadable("/DATA/MAILUNDO.DAT", false);
  reading = readMailIndexUndo(files, data);
  EXPECT_EQ(reading.state, State::kCannotBeRead);
  EXPECT_EQ(reading.failure.dosError(), 5);
  EXPECT_NE(reading.failure.detail().find("MAILUNDO.DAT"), std::string::npos)
      << reading.failure.detail();

  files.removeEntry("/DATA/MAILUNDO.DAT");
  files.makeDirectory("/DATA/mailundo.dat");
  EXPECT_EQ(readMailIndexUndo(files, data).state, State::kDirectory);
}

}  // namespace
}  // namespace voziza
