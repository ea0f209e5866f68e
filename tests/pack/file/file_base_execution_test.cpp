#include "pack/file/file_base_execution.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "fault_file_system.h"
#include "test_board.h"

namespace voziza {
namespace {

using board::Bytes;
using board::FileEntry;
using testing::FaultFileSystem;
using testing::RunResult;
using testing::TestBoard;

FileEntry entry(const std::string& filePath) {
  FileEntry e;
  e.filePath = filePath;
  e.fileDate = "01-01-93";
  return e;
}

// The board is up while the pack runs, and an upload adds an entry to
// ZPFILES.1 after the pack has planned the base and before it renames the
// file away. The plan knows two entries: written from it, the new file
// would lose the third. The run ends with a fatal error instead, while
// FILES.REP holds all three under the stage-2 journal: the state of a pack
// that failed after its backup rename, which vurozuri puts back.
TEST(FileBaseExecutionTest, AnEntryAddedSinceThePlanIsNotLost) {
  TestBoard board;
  board.writeMinimalBoard();
  board.writeData("ZPFILES.1", board::fileEntries({entry("C:\\B.ZIP"), entry("C:\\A.ZIP")}));
  const Bytes grown =
      board::fileEntries({entry("C:\\B.ZIP"), entry("C:\\A.ZIP"), entry("C:\\UPLOAD.ZIP")});
  const std::string journal = std::string(board::kDataDirectory) + "\\VUROZURI.DAT";

  auto files = board.makeFileSystem();
  FaultFileSystem faults(*files);
  bool uploaded = false;
  faults.onOperation([&](int, const std::string& what) {
    if (!uploaded && what == "create " + journal) {
      board.writeData("ZPFILES.1", grown);
      uploaded = true;
    }
  });
  RunResult run = board.run({"F", "B:1"}, faults);

  ASSERT_TRUE(uploaded);
  EXPECT_EQ(run.exitCode, 5);
  EXPECT_EQ(run.output,
            "\nRuntime error 5 at address 0000:0000\n"
            "\nPlease run VUROZURI.EXE to repair your damaged data files.\n\n");
  EXPECT_NE(run.diagnostics.find("FILES.REP counts 3 entries, but ZPFILES.1 counted 2"),
            std::string::npos)
      << run.diagnostics;
  EXPECT_EQ(board.readData("FILES.REP"), grown);
  EXPECT_EQ(board.readData("VUROZURI.DAT"), (Bytes{2, 1, 0, 2}));
  EXPECT_FALSE(board.dataExists("ZPFILES.1"));
  EXPECT_FALSE(board.dataExists("ZPFILESN.1"));
}

}  // namespace
}  // namespace voziza
