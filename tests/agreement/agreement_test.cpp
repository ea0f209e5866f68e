// The three programs on one board: for each state a board can be left in,
// what voziza's pack does, what voziza-check says of it and what vurozuri
// does, stated together in one row and held to one another:
//  - voziza-check calls the board damaged exactly when the row's pack
//    refuses or fails (or, for a missing bulletin or door list, names the
//    missing list that stops the pack);
//  - vurozuri repairs exactly when a journal, ZPOLD.DAT or MAILUNDO.DAT is
//    there, refuses only what voziza-check calls damaged, and after its
//    repair voziza-check finds no damage;
//  - vurozuri's "nothing to repair" changes no byte.
#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <set>
#include <string>
#include <vector>

#include "check/findings.h"
#include "check_runner.h"
#include "fault_file_system.h"
#include "platform/dos_error.h"
#include "platform/exit_codes.h"
#include "platform/forwarding_file_system.h"
#include "platform/kit_text.h"
#include "repair_board.h"
#include "test_board.h"

namespace voziza {
namespace {

using board::Bytes;
using testing::DirectorySnapshot;
using testing::FaultFileSystem;
using testing::RunResult;
using testing::TestBoard;

const std::string kDataDirectory = std::string(board::kDataDirectory) + "\\";

// A data directory whose entries this user may not change: what an account
// without write permission on it meets (root never does, so the test makes
// it here). Its files can still be read and written in place.
class ClosedDataDirectory final : public ForwardingFileSystem {
 public:
  using ForwardingFileSystem::ForwardingFileSystem;

  Result<bool> mayChangeEntries(const std::string& dosDirectory) override {
    if (upperCase(dosDirectory) == kDataDirectory) return false;
    return ForwardingFileSystem::mayChangeEntries(dosDirectory);
  }
  Result<std::unique_ptr<File>> create(const std::string& dosPath) override {
    if (inside(dosPath)) return denied(dosPath);
    return ForwardingFileSystem::create(dosPath);
  }
  Status rename(const std::string& from, const std::string& to) override {
    if (inside(from) || inside(to)) return denied(from);
    return ForwardingFileSystem::rename(from, to);
  }
  Status remove(const std::string& dosPath) override {
    if (inside(dosPath)) return denied(dosPath);
    return ForwardingFileSystem::remove(dosPath);
  }

 private:
  static bool inside(const std::string& dosPath) {
    const std::string path = upperCase(dosPath);
    return path.starts_with(kDataDirectory) &&
           path.find('\\', std::string_view(kDataDirectory).size()) == std::string::npos;
  }
  static Status denied(const std::string& dosPath) {
    return Status::error(dos::kAccessDenied, "cannot change " + dosPath + ": permission denied");
  }
};

void renameData(TestBoard& board, const std::string& from, const std::string& to) {
  std::filesystem::rename(board.dataPath(from), board.dataPath(to));
}

// voziza run with these arguments on a fresh work board until the first
// file operation whose log line holds `operation`, which does not happen:
// the state an interrupted run of that command leaves.
std::function<void(TestBoard&)> interrupted(std::vector<std::string> arguments,
                                            std::string operation) {
  return [arguments = std::move(arguments), operation = std::move(operation)](TestBoard& board) {
    const int at = testing::operationNumber(testing::cleanRun(arguments).log, operation);
    ASSERT_GT(at, 0) << "voziza never does " << operation;
    auto disk = board.makeFileSystem();
    FaultFileSystem stopping(*disk);
    stopping.stopAt(at);
    ASSERT_TRUE(board.run(arguments, stopping).stopped);
  };
}

enum class Repair { kNothingToDo, kRepairs, kRefuses };

struct Row {
  const char* state;
  std::function<void(TestBoard&)> setUp;
  std::vector<std::string> pack;  // the command the state concerns
  int packExit;                   // 0: it runs
  int checkExit;
  std::set<std::string> codes;  // the finding codes beyond the work board's own
  Repair repair;
  bool closed = false;  // the data directory's entries may not be changed
};

std::vector<Row> rows() {
  auto write = [](const char* name, Bytes bytes) {
    return [name, bytes](TestBoard& b) { b.writeData(name, bytes); };
  };
  // A file of another letter case beside the board's own.
  auto twin = [](const char* name, const char* hostName) {
    return [name, hostName](TestBoard& b) { b.writeData(hostName, b.readData(name)); };
  };
  return {
      {"the work board as it is", [](TestBoard&) {}, {"U"}, 0, 1, {}, Repair::kNothingToDo},

      // Leftovers of bases that no list names: nothing uses them.
      {"INDEX7.REP of no listed message base",
       write("INDEX7.REP", board::mailIndex({{1, 0}})),
       {"U"},
       0,
       1,
       {"unlisted-pack-leftover"},
       Repair::kNothingToDo},
      {"INDEX7.REP also for M",
       write("INDEX7.REP", board::mailIndex({{1, 0}})),
       {"M"},
       0,
       1,
       {"unlisted-pack-leftover"},
       Repair::kNothingToDo},
      {"ZPFILESN.7 of no listed file base",
       write("ZPFILESN.7", board::fileEntries({})),
       {"F"},
       0,
       1,
       {"unlisted-pack-leftover"},
       Repair::kNothingToDo},
      {"ZPFILES.7 and its twin, of no listed base",
       [](TestBoard& b) {
         b.writeData("ZPFILES.7", board::fileEntries({}));
         b.writeData("zpfiles.7", board::fileEntries({}));
       },
       {"F"},
       0,
       1,
       {"unlisted-base-file"},
       Repair::kNothingToDo},

      // Leftovers of listed bases, with no journal to say whose they are.
      {"USER.REP",
       [](TestBoard& b) { b.writeData("USER.REP", b.readData("ZPUSER.DAT")); },
       {"U"},
       1,
       2,
       {"user-pack-leftover"},
       Repair::kRefuses},
      {"INDEX2.REP",
       [](TestBoard& b) { renameData(b, "ZPINDEX.2", "INDEX2.REP"); },
       {"U"},
       1,
       2,
       {"user-pack-leftover", "file-missing"},
       Repair::kRefuses},
      {"HEADER.REP",
       [](TestBoard& b) { b.writeData("HEADER.REP", b.readData("ZPHEADER.2")); },
       {"M"},
       1,
       2,
       {"message-pack-leftover"},
       Repair::kRefuses},
      {"MSG.DAT",
       write("MSG.DAT", Bytes{'x'}),
       {"M"},
       1,
       2,
       {"message-pack-leftover"},
       Repair::kRefuses},
      {"MSG.REP",
       write("MSG.REP", Bytes{'x'}),
       {"M"},
       1,
       2,
       {"message-pack-leftover"},
       Repair::kRefuses},
      {"INDEX.REP",
       write("INDEX.REP", board::mailIndex({})),
       {"M"},
       1,
       2,
       {"message-pack-leftover"},
       Repair::kRefuses},
      {"HEADER.DAT",
       write("HEADER.DAT", Bytes{}),
       {"M"},
       1,
       2,
       {"message-pack-leftover"},
       Repair::kRefuses},
      {"FILES.REP",
       [](TestBoard& b) { b.writeData("FILES.REP", b.readData("ZPFILES.3")); },
       {"F"},
       1,
       2,
       {"file-pack-leftover"},
       Repair::kRefuses},
      {"ZPFILESN.2",
       write("ZPFILESN.2", board::fileEntries({})),
       {"F"},
       1,
       2,
       {"file-pack-leftover"},
       Repair::kRefuses},

      // Names that DOS cannot tell apart, of files a pack writes anew.
      {"zpuser.dat beside ZPUSER.DAT",
       twin("ZPUSER.DAT", "zpuser.dat"),
       {"U"},
       1,
       2,
       {"twin-names"},
       Repair::kNothingToDo},
      {"zpindex.3 beside ZPINDEX.3, for U",
       twin("ZPINDEX.3", "zpindex.3"),
       {"U"},
       1,
       2,
       {"twin-names"},
       Repair::kNothingToDo},
      {"zpindex.3 beside ZPINDEX.3, for M",
       twin("ZPINDEX.3", "zpindex.3"),
       {"M"},
       1,
       2,
       {"twin-names"},
       Repair::kNothingToDo},
      {"zpmsg.1 beside ZPMSG.1",
       twin("ZPMSG.1", "zpmsg.1"),
       {"M"},
       1,
       2,
       {"twin-names"},
       Repair::kNothingToDo},
      {"zpfiles.2 beside ZPFILES.2",
       twin("ZPFILES.2", "zpfiles.2"),
       {"F"},
       1,
       2,
       {"twin-names"},
       Repair::kNothingToDo},
      {"zpdoors.dat beside ZPDOORS.DAT",
       twin("ZPDOORS.DAT", "zpdoors.dat"),
       {"D"},
       1,
       2,
       {"twin-names"},
       Repair::kNothingToDo},

      // Journals that no pack finished writing, or that no pack writes.
      {"a journal cut short",
       write("VUROZURI.DAT", Bytes{1, 1}),
       {"U"},
       1,
       2,
       {"journal-present"},
       Repair::kRepairs},
      {"a foreign journal",
       write("VUROZURI.DAT", Bytes{9, 0, 0, 1}),
       {"U"},
       1,
       2,
       {"journal-present"},
       Repair::kRefuses},
      {"a directory where the journal goes",
       [](TestBoard& b) { std::filesystem::create_directory(b.dataPath("VUROZURI.DAT")); },
       {"U"},
       1,
       2,
       {"journal-present"},
       Repair::kRefuses},
      {"MAILUNDO.DAT with bytes no command writes",
       write("MAILUNDO.DAT", Bytes{'h', 'e', 'l', 'l', 'o'}),
       {"U"},
       1,
       2,
       {"index-command-interrupted"},
       Repair::kRefuses},

      // Each pack interrupted, at each stage of its journal.
      {"U before its renames were done",
       interrupted({"U"}, "rename C:\\ZEPH\\DATA\\ZPINDEX.2"),
       {"U"},
       2,  // start-up finds no ZPUSER.DAT
       2,
       {"journal-present", "user-pack-leftover", "file-missing"},
       Repair::kRepairs},
      {"U writing its new files",
       interrupted({"U"}, "create C:\\ZEPH\\DATA\\ZPINDEX.2"),
       {"U"},
       1,
       2,
       {"journal-present", "user-pack-leftover", "file-missing"},
       Repair::kRepairs},
      {"M before its renames were done",
       interrupted({"M"}, "rename C:\\ZEPH\\DATA\\ZPMSG.1"),
       {"M"},
       2,  // start-up finds no ZPHEADER.1
       2,
       {"journal-present", "message-pack-leftover", "file-missing"},
       Repair::kRepairs},
      {"M giving its new files their names",
       interrupted({"M"}, "rename C:\\ZEPH\\DATA\\MSG.DAT"),
       {"M"},
       1,
       2,
       {"journal-present", "message-pack-leftover", "file-missing"},
       Repair::kRepairs},
      {"F before its rename",
       interrupted({"F"}, "rename C:\\ZEPH\\DATA\\ZPFILES.1"),
       {"F"},
       1,
       2,
       {"journal-present"},
       Repair::kRepairs},
      {"F between its renames",
       interrupted({"F"}, "rename C:\\ZEPH\\DATA\\ZPFILESN.1"),
       {"F"},
       2,  // start-up finds no ZPFILES.1
       2,
       {"journal-present", "file-pack-leftover", "file-missing"},
       Repair::kRepairs},
      {"B before it deleted ZPOLD.DAT",
       interrupted({"B"}, "remove C:\\ZEPH\\DATA\\ZPOLD.DAT"),
       {"B"},
       1,
       2,
       {"list-pack-leftover"},
       Repair::kRepairs},
      {"D writing its new list",
       interrupted({"D"}, "create C:\\ZEPH\\DATA\\ZPDOORS.DAT"),
       {"D"},
       1,
       2,
       {"list-pack-leftover", "list-missing"},
       Repair::kRepairs},
      {"K renumbering its bases",
       interrupted({"K"}, "rename C:\\ZEPH\\DATA\\ZPFILES.3"),
       {"K"},
       100,  // start-up cannot read the file base count
       2,
       {"list-pack-leftover", "record-count-missing"},
       Repair::kRepairs},
      {"L before it deleted ZPOLD.DAT",
       interrupted({"L"}, "remove C:\\ZEPH\\DATA\\ZPOLD.DAT"),
       {"L"},
       1,
       2,
       {"list-pack-leftover"},
       Repair::kRepairs},
      {"A writing a mail index",
       interrupted({"A", "B:2"}, "remove C:\\ZEPH\\DATA\\MAILUNDO.DAT"),
       {"U"},
       1,
       2,
       {"index-command-interrupted"},
       Repair::kRepairs},

      // A list that is not there stops only its own pack.
      {"no door list, for D",
       [](TestBoard& b) { b.removeData("ZPDOORS.DAT"); },
       {"D"},
       1,
       1,
       {"list-missing"},
       Repair::kNothingToDo},
      {"no door list, for U",
       [](TestBoard& b) { b.removeData("ZPDOORS.DAT"); },
       {"U"},
       0,
       1,
       {"list-missing"},
       Repair::kNothingToDo},

      // A directory this user may not change: every pack ends with error 5.
      {"an unwritable data directory, for U",
       [](TestBoard&) {},
       {"U"},
       5,
       2,
       {"data-directory-unwritable"},
       Repair::kNothingToDo,
       true},
      {"an unwritable data directory, for K",
       [](TestBoard&) {},
       {"K"},
       5,
       2,
       {"data-directory-unwritable"},
       Repair::kNothingToDo,
       true},
  };
}

std::set<std::string> codesOf(const testing::CheckRun& run) {
  std::set<std::string> codes;
  const nlohmann::json report = run.json();
  for (const nlohmann::json& finding : report["findings"])
    codes.insert(finding["code"].get<std::string>());
  return codes;
}

bool holdsWorkMarker(const DirectorySnapshot& files) {
  for (const auto& [name, bytes] : files) {
    const std::string upper = upperCase(name);
    if (upper == "VUROZURI.DAT" || upper == "ZPOLD.DAT" || upper == "MAILUNDO.DAT") return true;
  }
  return false;
}

const char* repairName(Repair repair) {
  switch (repair) {
    case Repair::kNothingToDo:
      return "nothing to do";
    case Repair::kRepairs:
      return "repairs";
    case Repair::kRefuses:
      return "refuses";
  }
  return "";
}

Repair repairOf(const RunResult& run) {
  if (run.exitCode == repair::kRefusedExitCode) return Repair::kRefuses;
  if (run.output.find("\nNothing to repair: ") != std::string::npos) return Repair::kNothingToDo;
  return Repair::kRepairs;
}

TEST(AgreementTest, VozizaVozizaCheckAndVurozuriAgreeOnEachBoardState) {
  std::set<std::string> ownCodes;
  {
    TestBoard board;
    testing::writeWorkBoard(board);
    ownCodes = codesOf(testing::runCheck(board, {"--json"}));
  }
  for (const Row& row : rows()) {
    SCOPED_TRACE(row.state);
    // One board for voziza, one for voziza-check and then vurozuri.
    TestBoard packed;
    TestBoard checked;
    for (TestBoard* board : {&packed, &checked}) {
      // As from cron: no key is waited for.
      board->keyboard().setCanAnswer(false);
      testing::writeWorkBoard(*board);
      row.setUp(*board);
    }
    ASSERT_FALSE(::testing::Test::HasFatalFailure());
    const DirectorySnapshot before = checked.snapshot();

    auto packDisk = packed.makeFileSystem();
    ClosedDataDirectory packClosed(*packDisk);
    FileSystem& packFiles = row.closed ? static_cast<FileSystem&>(packClosed) : *packDisk;
    const RunResult pack = packed.run(row.pack, packFiles);

    auto checkDisk = checked.makeFileSystem();
    ClosedDataDirectory checkClosed(*checkDisk);
    FileSystem& checkFiles = row.closed ? static_cast<FileSystem&>(checkClosed) : *checkDisk;
    const testing::CheckRun check = testing::runCheck(checked, {"--json"}, &checkFiles);
    std::set<std::string> codes;
    for (const std::string& code : codesOf(check)) {
      if (!ownCodes.count(code)) codes.insert(code);
    }
    const RunResult repaired = testing::runRepair(checked, checkFiles);
    const Repair repair = repairOf(repaired);

    // What the row states.
    EXPECT_EQ(pack.exitCode, row.packExit) << pack.output;
    EXPECT_EQ(check.exitCode, row.checkExit);
    EXPECT_EQ(codes, row.codes);
    EXPECT_EQ(repairName(repair), std::string(repairName(row.repair))) << repaired.output;

    // That the three agree.
    const bool stopsThePack = check.exitCode == check_exit::kDamaged ||
                              (codes.count("list-missing") && row.pack[0] == "D");
    EXPECT_EQ(pack.exitCode != 0, stopsThePack) << "voziza " << row.pack[0] << ": " << pack.output;
    // A pack's unfinished work is repaired or, when the files fit no state a
    // pack leaves, refused; with none there is nothing to repair.
    EXPECT_EQ(repair != Repair::kNothingToDo, holdsWorkMarker(before) || repair == Repair::kRefuses)
        << repaired.output;
    if (!holdsWorkMarker(before)) {
      EXPECT_NE(repair, Repair::kRepairs) << repaired.output;
    }
    if (repair == Repair::kRefuses) {
      EXPECT_EQ(check.exitCode, check_exit::kDamaged) << repaired.output;
      EXPECT_EQ(checked.snapshot(), before);
    }
    if (repair == Repair::kNothingToDo) {
      EXPECT_EQ(repaired.exitCode, 0) << repaired.output;
      EXPECT_EQ(checked.snapshot(), before);
    }
    if (repair == Repair::kRepairs) {
      EXPECT_EQ(repaired.exitCode, 0) << repaired.output;
      const testing::CheckRun after = testing::runCheck(checked, {}, &checkFiles);
      EXPECT_NE(after.exitCode, check_exit::kDamaged) << after.output;
    }
  }
}

// While another program holds the board (a pack that is running), none of
// the three judges or touches it: each says so and ends with 75.
TEST(AgreementTest, NoneOfTheThreeWorksOnABoardThatAnotherProgramHolds) {
  TestBoard board;
  board.keyboard().setCanAnswer(false);
  testing::writeWorkBoard(board);
  const DirectorySnapshot before = board.snapshot();
  auto holder = board.makeFileSystem();
  Result<std::unique_ptr<DirectoryLock>> held =
      holder->lockDirectory(kDataDirectory, LockMode::kExclusive);
  ASSERT_TRUE(held.isOk());

  auto files = board.makeFileSystem();
  EXPECT_EQ(board.run({"U"}, *files).exitCode, exit_code::kTemporaryFailure);
  EXPECT_EQ(testing::runCheck(board, {"--json"}).exitCode, exit_code::kTemporaryFailure);
  EXPECT_EQ(testing::runRepair(board).exitCode, exit_code::kTemporaryFailure);
  EXPECT_EQ(board.snapshot(), before);
}

}  // namespace
}  // namespace voziza
