/*
 * Follows the undo's work file through its life, from absent to written, counted up and deleted,
 * and then checks how damaged contents are classed. The first test uses only the store's own
 * functions; the second puts raw bytes in place, so it also pins down the file's name and format.
 */
#include "store/pack_undo_file.h"

#include <gtest/gtest.h>

#include "testing/map_environment.h"
#include "testing/memory_file_system.h"

namespace voziza {
namespace {

using State = PackUndoReading::State;

class PackUndoFileTest : public ::testing::Test {
 protected:
  void SetUp() override { files_.makeDirectory("/DATA"); }
  MapEnvironment environment_;
  // The file system is built from environment_, which therefore has to be declared before it.
  MemoryFileSystem files_{environment_};
  const std::string data_ = "C:\\DATA\\";
};

TEST_F(PackUndoFileTest, TheWorkFileCountsTheRenamesDone) {
  EXPECT_EQ(readPackUndo(files_, data_).state, State::kAbsent);
  writePackUndo(files_, data_, "/srv/archive/2026-12-20T03-15-00-K");
  notePackUndoRename(files_, data_);
  notePackUndoRename(files_, data_);
  // The count comes back from the file itself, after two separate calls that share no object but
  // the file system.
  const PackUndoReading reading = readPackUndo(files_, data_);
  EXPECT_EQ(reading.state, State::kReadable);
  EXPECT_EQ(reading.folderPath, "/srv/archive/2026-12-20T03-15-00-K");
  EXPECT_EQ(reading.renamesDone, 2u);
  EXPECT_TRUE(packUndoExists(files_, data_));
  deletePackUndo(files_, data_);
  EXPECT_FALSE(packUndoExists(files_, data_));
}

// Any first part of the file before its end line is torn: the undo had
// changed nothing yet. Bytes the undo never writes are foreign.
TEST_F(PackUndoFileTest, AWorkFileCutShortIsTornAndOtherBytesForeign) {
  const std::string whole = "voziza undo 1\n/a/F\nend\n";
  // The lengths run from 0, an empty file, to 22, where only the last newline is lacking. Even
  // that one counts as torn.
  for (std::size_t length = 0; length < whole.size(); ++length) {
    SCOPED_TRACE(length);
    const std::string part = whole.substr(0, length);
    files_.writeFile("/DATA/PACKUNDO.DAT", MemoryFileSystem::Bytes(part.begin(), part.end()));
    EXPECT_EQ(readPackUndo(files_, data_).state, State::kTorn);
  }
  // The end line is complete here, so the two bytes behind it can't be explained by a write cut
  // short.
  const std::string foreign = whole + "+x";
  files_.writeFile("/DATA/PACKUNDO.DAT", MemoryFileSystem::Bytes(foreign.begin(), foreign.end()));
  EXPECT_EQ(readPackUndo(files_, data_).state, State::kForeign);
}

}  // namespace
}  // namespace voziza
