// F K on a real disk, run as real processes: a file whose lookup fails is
// no missing file. When the file area cannot be read, or the disk fails
// while the pack looks for a file, the pack stops with the lookup's error
// instead of dropping the entry. The lookups are made while the pack plans
// the base, before its journal, so the board is left as it was.
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include "child_process.h"
#include "test_board.h"

namespace voziza {
namespace {

using board::Bytes;
using testing::DirectorySnapshot;
using testing::HostUser;
using testing::ProcessRun;
using testing::TestBoard;

// A file base whose two entries name files that lie in C:\FILES\AREA in
// lower case, so that finding them reads the directory.
void writeFileArea(TestBoard& board) {
  board.writeMinimalBoard();
  std::vector<board::FileEntry> entries(2);
  entries[0].filePath = "C:\\FILES\\AREA\\GAME.ZIP";
  entries[1].filePath = "C:\\FILES\\AREA\\TOOLS.ZIP";
  board.writeData("ZPFILES.1", board::fileEntries(entries));
  board.writer().writeFile("C:\\FILES\\AREA\\game.zip", Bytes{'g'});
  board.writer().writeFile("C:\\FILES\\AREA\\tools.zip", Bytes{'t'});
}

std::string area(TestBoard& board) {
  return board.writer().hostPath("C:\\FILES\\AREA");
}

ProcessRun run(const TestBoard& board, const std::vector<std::string>& command,
               std::optional<HostUser> as = std::nullopt) {
  std::vector<std::string> variables = testing::boardVariables(board.root());
  // A sanitized build's leak check cannot work under strace's ptrace.
  variables.push_back("ASAN_OPTIONS=detect_leaks=0");
  return testing::runProcess(command, variables, board.root(), as);
}

// The run stopped at the lookup with error `error` and changed nothing. The
// lookups come before the journal: no journal is left and no advice to run
// vurozuri is given (where they came after the backup rename, the base was
// left in FILES.REP for vurozuri to put back).
void expectStoppedUntouched(TestBoard& board, const ProcessRun& pack, int error,
                            const DirectorySnapshot& before) {
  EXPECT_EQ(pack.exitCode, error) << pack.output << pack.errors;
  EXPECT_NE(pack.output.find("Runtime error " + std::to_string(error) + " at address 0000:0000"),
            std::string::npos)
      << pack.output;
  EXPECT_EQ(pack.output.find("Please run VUROZURI.EXE"), std::string::npos) << pack.output;
  EXPECT_NE(pack.errors.find("C:\\FILES\\AREA\\GAME.ZIP"), std::string::npos) << pack.errors;
  EXPECT_EQ(board.snapshot(), before);
}

// A file area of mode 0311: it can be searched, not read, so a name stored
// in another letter case cannot be found, and its file may well be there.
TEST(LookupFailureTest, AFileAreaThatCannotBeReadStopsThePack) {
  TestBoard board;
  writeFileArea(board);
  // Root reads every directory: the pack then runs as a user who is not root.
  std::optional<HostUser> as;
  if (::geteuid() == 0) {
    as = testing::kNobody;
    testing::giveTreeTo(board.root(), *as);
  }
  ASSERT_EQ(::chmod(area(board).c_str(), 0311), 0);
  const DirectorySnapshot before = board.snapshot();

  const ProcessRun pack = run(board, {testing::builtProgram("src/voziza"), "F", "K"}, as);
  std::filesystem::permissions(area(board), std::filesystem::perms::owner_all);
  expectStoppedUntouched(board, pack, 5, before);
  EXPECT_NE(pack.errors.find("Permission denied"), std::string::npos) << pack.errors;
}

// The disk fails at the lookup, injected by strace at the system call: the
// directory read of the folded lookup, or the stat() of the name as written.
TEST(LookupFailureTest, ADiskErrorWhileLookingForAFileStopsThePack) {
  if (!testing::programRuns({"/usr/bin/strace", "-V"})) GTEST_SKIP() << "strace is not installed";
  struct Case {
    const char* what;
    std::string syscalls;
    std::string path;  // the only path whose calls fail
  };
  const Case cases[] = {
      {"reading the file area", "getdents64", "AREA"},
      {"looking at the name as written", "newfstatat,stat,statx", "AREA/GAME.ZIP"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    TestBoard board;
    writeFileArea(board);
    const DirectorySnapshot before = board.snapshot();
    const std::string path = board.root() + "/FILES/" + c.path;
    const ProcessRun pack =
        run(board, {"/usr/bin/strace", "-f", "-qq", "-o", "/dev/null", "-P", path, "-e",
                    "trace=" + c.syscalls, "-e", "inject=" + c.syscalls + ":error=EIO",
                    testing::builtProgram("src/voziza"), "F", "K"});
    expectStoppedUntouched(board, pack, 5, before);
    EXPECT_NE(pack.errors.find("Input/output error"), std::string::npos) << pack.errors;
  }
}

// A listing of the data directory that fails half way is no shorter
// listing: voziza-check, which judges the board from the names it lists,
// says that it cannot read the directory instead of judging what it saw.
TEST(LookupFailureTest, ADiskErrorWhileListingTheDataDirectoryIsNoShorterListing) {
  if (!testing::programRuns({"/usr/bin/strace", "-V"})) GTEST_SKIP() << "strace is not installed";
  TestBoard board;
  writeFileArea(board);
  const std::string data = board.root() + "/ZEPH/DATA";
  const ProcessRun check =
      run(board,
          {"/usr/bin/strace", "-f", "-qq", "-o", "/dev/null", "-P", data, "-e", "trace=getdents64",
           "-e", "inject=getdents64:error=EIO", testing::builtProgram("src/voziza-check")});
  EXPECT_EQ(check.exitCode, 3) << check.output << check.errors;
  EXPECT_NE(check.output.find("cannot list C:\\ZEPH\\DATA\\"), std::string::npos) << check.output;
  EXPECT_NE(check.output.find("Input/output error"), std::string::npos) << check.output;
}

}  // namespace
}  // namespace voziza
