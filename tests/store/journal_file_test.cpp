#include "store/journal_file.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

#include "testing/map_environment.h"
#include "testing/memory_file_system.h"

namespace voziza {
namespace {

using Bytes = std::vector<std::uint8_t>;
using State = JournalReading::State;

// What the journal's bytes say. The packers write four bytes, the user base
// packer's stage 2 five; fewer bytes, and the first four of those five, were
// being written when a run stopped.
TEST(JournalFileTest, TheBytesOfAJournalSayWhichPackItMarksAndHowFarItGot) {
  struct Case {
    Bytes bytes;
    State state;
    JournalKind kind = JournalKind::kUserBase;
    std::uint16_t base = 0;
    std::uint8_t stage = 0;
  };
  const Case cases[] = {
      {{1, 1, 0, 1}, State::kReadable, JournalKind::kUserBase, 1, 1},
      {{1, 0, 0, 2, 0}, State::kReadable, JournalKind::kUserBase, 0, 2},
      {{2, 3, 0, 1}, State::kReadable, JournalKind::kFileBase, 3, 1},
      {{2, 0xE7, 0x03, 2}, State::kReadable, JournalKind::kFileBase, 999, 2},
      {{3, 12, 0, 2}, State::kReadable, JournalKind::kMessageBase, 12, 2},
      {{}, State::kShort},
      {{1}, State::kShort},
      {{3, 1, 0}, State::kShort},
      {{1, 0, 0, 2}, State::kShort},  // the user packer's stage 2 cut short
      {{1, 5, 0, 2}, State::kForeign},
      {{0, 1, 0, 1}, State::kForeign},
      {{4, 1, 0, 1}, State::kForeign},
      {{2, 1, 0, 0}, State::kForeign},
      {{2, 1, 0, 3}, State::kForeign},
      {{2, 1, 0, 1, 0}, State::kForeign},
      {{1, 0, 0, 2, 7}, State::kForeign},
      {{1, 0, 0, 2, 0, 0}, State::kForeign},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(::testing::PrintToString(c.bytes));
    const Bytes first(c.bytes.begin(),
                      c.bytes.begin() + static_cast<std::ptrdiff_t>(std::min<std::size_t>(
                                            c.bytes.size(), kLongestJournal)));
    const JournalReading reading = decodeJournal(first, c.bytes.size());
    EXPECT_EQ(reading.state, c.state);
    EXPECT_EQ(reading.length, c.bytes.size());
    EXPECT_EQ(reading.firstBytes, first);
    if (c.state != State::kReadable) continue;
    EXPECT_EQ(reading.kind, c.kind);
    EXPECT_EQ(reading.base, c.base);
    EXPECT_EQ(reading.stage, c.stage);
  }
  EXPECT_STREQ(journalKindName(JournalKind::kUserBase), "user base");
  EXPECT_STREQ(journalKindName(JournalKind::kFileBase), "file base");
  EXPECT_STREQ(journalKindName(JournalKind::kMessageBase), "message base");
}

// The reader reads what the writer writes, and tells apart what stands
// under the journal's name: nothing, a directory, or a file it cannot read.
TEST(JournalFileTest, TheReaderReadsWhatTheWriterWrites) {
  MapEnvironment environment;
  MemoryFileSystem files(environment);
  const std::string data = "C:\\DATA\\";
  files.makeDirectory("/DATA");
  EXPECT_EQ(readJournal(files, data).state, State::kAbsent);

  struct Written {
    JournalKind kind;
    std::uint16_t base;
    std::uint8_t stage;
    int stageWidth;
    Bytes bytes;
  };
  // Each after a stage-1 journal of its pack, which a later stage is written
  // over.
  const Written written[] = {
      {JournalKind::kUserBase, 1, 1, 1, {1, 1, 0, 1}},
      {JournalKind::kUserBase, 0, 2, 2, {1, 0, 0, 2, 0}},
      {JournalKind::kMessageBase, 300, 2, 1, {3, 44, 1, 2}},
      {JournalKind::kFileBase, 7, 2, 1, {2, 7, 0, 2}},
  };
  for (const Written& w : written) {
    writeJournal(files, data, w.kind, w.kind == JournalKind::kUserBase ? 1 : w.base, 1,
                 JournalFlush::kNotNeeded);
    writeJournal(files, data, w.kind, w.base, w.stage, JournalFlush::kToDisk, w.stageWidth);
    EXPECT_EQ(files.readFile("/DATA/VUROZURI.DAT"), w.bytes);
    const JournalReading reading = readJournal(files, data);
    EXPECT_EQ(reading.state, State::kReadable);
    EXPECT_EQ(reading.kind, w.kind);
    EXPECT_EQ(reading.base, w.base);
    EXPECT_EQ(reading.stage, w.stage);
  }

  files.setReadable("/DATA/VUROZURI.DAT", false);
  JournalReading reading = readJournal(files, data);
  EXPECT_EQ(reading.state, State::kCannotBeRead);
  EXPECT_EQ(reading.failure.dosError(), 5);
  EXPECT_NE(reading.failure.detail().find("VUROZURI.DAT"), std::string::npos)
      << reading.failure.detail();

  deleteJournal(files, data);
  EXPECT_FALSE(journalExists(files, data));
  files.makeDirectory("/DATA/vurozuri.dat");
  EXPECT_TRUE(journalExists(files, data));
  EXPECT_EQ(readJournal(files, data).state, State::kDirectory);
}

}  // namespace
}  // namespace voziza
