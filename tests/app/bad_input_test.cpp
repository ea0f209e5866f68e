// Bad input, every kind a board's files can show, for every command it
// concerns: the run ends with its report (the text, the exit code, and a line
// that names the file) and leaves every byte of the board as it was. Where the
// board's own rules keep a stage-1 journal (a data file missing, a file that
// cannot be read once the journal is written), that journal is the only new
// file, so that the next start sends the sysop to the repair program.
//
// Each input runs on the real file system and on the in-memory one; the
// host failures that a root account never meets (a file that cannot be read,
// a read-only directory) run on the in-memory one alone.
#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <iostream>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "board/memory_board.h"
#include "platform/memory_file_system.h"
#include "test_board.h"

namespace voziza {
namespace {

using board::Bytes;
using testing::RunResult;
using testing::TestBoard;

using Snapshot = std::map<std::string, Bytes>;
const std::string kJournal = "ZEPH/DATA/VUROZURI.DAT";

// A board to damage and run, on one of the two file systems. Paths of the
// snapshot are relative to drive C:'s root.
class Board {
 public:
  virtual ~Board() = default;
  virtual void writeData(const std::string& name, const Bytes& bytes) = 0;
  virtual void removeData(const std::string& name) = 0;
  // A directory where the data file should be.
  virtual void makeDataDirectory(const std::string& name) = 0;
  // The data directory itself replaced by a file.
  virtual void replaceDataDirectoryByAFile() = 0;
  virtual void writeCompiledScript(const Bytes& bytes) = 0;
  // Rights that only the in-memory file system takes away.
  virtual void denyReading(const std::string& name) = 0;
  virtual void denyWriting(const std::string& name) = 0;  // "" for the data directory
  virtual Snapshot snapshot() = 0;
  virtual RunResult run(const std::vector<std::string>& arguments) = 0;

 protected:
  Board() { test_.keyboard().setCanAnswer(false); }
  TestBoard test_;
};

class DiskBoard final : public Board {
 public:
  DiskBoard() { test_.writeMinimalBoard(); }
  void writeData(const std::string& name, const Bytes& bytes) override {
    test_.writeData(name, bytes);
  }
  void removeData(const std::string& name) override { test_.removeData(name); }
  void makeDataDirectory(const std::string& name) override {
    std::filesystem::create_directories(test_.dataPath(name));
  }
  void replaceDataDirectoryByAFile() override {
    std::string directory = std::filesystem::path(test_.dataPath("x")).parent_path().string();
    std::filesystem::remove_all(directory);
    board::writeHostFile(directory, Bytes{'D', 'A', 'T', 'A'});
  }
  void writeCompiledScript(const Bytes& bytes) override {
    test_.writer().writeFile(std::string(board::kScriptDirectory) + "\\ZEPHRANE.KRC", bytes);
  }
  void denyReading(const std::string&) override { FAIL() << "the host cannot take rights away"; }
  void denyWriting(const std::string&) override { FAIL() << "the host cannot take rights away"; }
  Snapshot snapshot() override {
    Snapshot files;
    for (const auto& entry : std::filesystem::recursive_directory_iterator(test_.root())) {
      std::string path = std::filesystem::relative(entry.path(), test_.root()).string();
      if (entry.is_directory()) {
        files[path + "/"] = {};
      } else {
        files[path] = board::readHostFile(entry.path().string());
      }
    }
    return files;
  }
  RunResult run(const std::vector<std::string>& arguments) override { return test_.run(arguments); }
};

class MemoryBoard final : public Board {
 public:
  MemoryBoard() : files_(test_.environment(), test_.root()) { board::writeMemoryBoard(files_); }
  void writeData(const std::string& name, const Bytes& bytes) override {
    files_.writeFile(path(name), bytes);
  }
  void removeData(const std::string& name) override { files_.removeEntry(path(name)); }
  void makeDataDirectory(const std::string& name) override {
    files_.removeEntry(path(name));
    files_.makeDirectory(path(name));
  }
  void replaceDataDirectoryByAFile() override {
    std::string directory = files_.hostPath(board::kDataDirectory);
    files_.removeEntry(directory);
    files_.writeFile(directory, Bytes{'D', 'A', 'T', 'A'});
  }
  void writeCompiledScript(const Bytes& bytes) override {
    files_.writeFile(files_.hostPath(std::string(board::kScriptDirectory) + "\\ZEPHRANE.KRC"),
                     bytes);
  }
  void denyReading(const std::string& name) override { files_.setReadable(path(name), false); }
  void denyWriting(const std::string& name) override { files_.setWritable(path(name), false); }
  Snapshot snapshot() override { return files_.snapshot(test_.root()); }
  RunResult run(const std::vector<std::string>& arguments) override {
    RunResult result = test_.run(arguments, files_);
    EXPECT_EQ(files_.openFiles(), 0) << "a file was left open";
    return result;
  }

 private:
  std::string path(const std::string& name) { return board::memoryDataPath(files_, name); }
  MemoryFileSystem files_;
};

// The board every input damages: work for every command. Three users (one
// deleted), three message bases and three file bases (base 2 of each list
// deleted), bulletins and doors with a deleted record.
void writeBoardWithWork(Board& board) {
  std::vector<board::User> users(3);
  users[0].name = "ZOE";
  users[1].name = "ADAM";
  users[1].deleteMark = "D";
  users[2].name = "MAX";
  for (board::User& user : users)
    user.lastCallDate = "07-10-93";
  board.writeData("ZPUSER.DAT", board::userFile(users));

  std::vector<Bytes> messageBases;
  std::vector<Bytes> fileBases;
  for (int base = 1; base <= 3; ++base) {
    const std::string n = std::to_string(base);
    const char* mark = base == 2 ? "D" : "";
    messageBases.push_back(board::messageBaseRecord("", mark, "Base " + n));
    fileBases.push_back(board::fileBaseRecord(mark, "Area " + n));
    board::Message message;
    message.to = "ZOE";
    message.date = "07-12-93";
    board::Message deleted = message;
    deleted.status = "D";
    board::MessageBaseFiles files = board::messageBase({deleted, message, message});
    board.writeData("ZPHEADER." + n, files.headers);
    board.writeData("ZPMSG." + n, files.texts);
    board.writeData("ZPINDEX." + n, board::mailIndex({{1, 1}, {2, 0}, {3, 2}}));
    board::FileEntry live;
    live.filePath = "C:\\FILES\\GAME" + n + ".ZIP";
    board::FileEntry gone = live;
    gone.deleteMark = "D";
    board.writeData("ZPFILES." + n, board::fileEntries({live, gone, live}));
  }
  board.writeData("ZPMBASE.DAT", board::recordFile(board::kListRecordSize, messageBases));
  board.writeData("ZPFBASE.DAT", board::recordFile(board::kListRecordSize, fileBases));
  board.writeData("ZPBLTS.DAT",
                  board::recordFile(board::kListRecordSize, {board::bulletinRecord("D", "Old"),
                                                             board::bulletinRecord("", "News")}));
  board.writeData("ZPDOORS.DAT",
                  board::recordFile(board::kDoorRecordSize, {board::doorRecord("", "Chess"),
                                                             board::doorRecord("D", "Trade")}));
}

// One command on the damaged board and what it must end with.
struct CommandRun {
  std::vector<std::string> arguments;
  int exitCode;
  std::string says;    // a part of the console lines: the report
  std::string names;   // the file that the console or standard error names
  Bytes journal = {};  // the stage-1 journal the run leaves, if any
};

struct BadInput {
  const char* what;
  std::function<void(Board&)> damage;
  std::vector<CommandRun> runs;
  bool onTheHostToo = true;  // else the in-memory file system alone gives it
};

std::string refusal(const std::string& problem) {
  return "ERROR: " + problem + "; nothing was changed.";
}

const std::vector<std::string> kU = {"U"};
const std::vector<std::string> kM = {"M"};
const std::vector<std::string> kM1 = {"M", "B:1"};
const std::vector<std::string> kF = {"F"};
const std::vector<std::string> kF1 = {"F", "B:1"};
const std::vector<std::string> kF2 = {"F", "B:2"};
const std::vector<std::string> kB = {"B"};
const std::vector<std::string> kD = {"D"};
const std::vector<std::string> kK = {"K"};
const std::vector<std::string> kL = {"L"};

// A twin in other letter case of a data file: DOS sees one name.
std::function<void(Board&)> twin(const std::string& name) {
  return [=](Board& board) { board.writeData(name, Bytes{'T', 'W', 'I', 'N'}); };
}

std::vector<BadInput> badInputs() {
  auto oneName = [](const std::string& a, const std::string& b) {
    return refusal(a + " and " + b + " are one name to DOS");
  };
  return {
      {"ZPUSER.DAT beside zpuser.dat",
       twin("zpuser.dat"),
       {{kU, 1, oneName("ZPUSER.DAT", "zpuser.dat"), "zpuser.dat"}}},
      {"ZPINDEX.1 beside zpindex.1",
       twin("zpindex.1"),
       {{kU, 1, oneName("ZPINDEX.1", "zpindex.1"), "zpindex.1"},
        {kM, 1, oneName("ZPINDEX.1", "zpindex.1"), "zpindex.1"},
        {kM1, 1, oneName("ZPINDEX.1", "zpindex.1"), "zpindex.1"}}},
      {"ZPHEADER.1 beside zpheader.1",
       twin("zpheader.1"),
       {{kM1, 1, oneName("ZPHEADER.1", "zpheader.1"), "zpheader.1"}}},
      {"ZPFILES.1 beside zpfiles.1",
       twin("zpfiles.1"),
       {{kF, 1, oneName("ZPFILES.1", "zpfiles.1"), "zpfiles.1"},
        {kF1, 1, oneName("ZPFILES.1", "zpfiles.1"), "zpfiles.1"}}},
      {"every list beside its twin in lower case",
       [](Board& board) {
         for (const char* twin : {"zpblts.dat", "zpdoors.dat", "zpfbase.dat", "zpmbase.dat"})
           board.writeData(twin, Bytes{0, 0});
       },
       {{kB, 1, oneName("ZPBLTS.DAT", "zpblts.dat"), "zpblts.dat"},
        {kD, 1, oneName("ZPDOORS.DAT", "zpdoors.dat"), "zpdoors.dat"},
        {kK, 1, oneName("ZPFBASE.DAT", "zpfbase.dat"), "zpfbase.dat"},
        {kL, 1, oneName("ZPMBASE.DAT", "zpmbase.dat"), "zpmbase.dat"}}},
      {"zpfiles.2 beside the deleted base's ZPFILES.2",
       twin("zpfiles.2"),
       {{kK, 1, refusal("ZPFILES.2 already exists, but file base 3 must become file base 2"),
         "ZPFILES.2"},
        {kF2, 1, oneName("ZPFILES.2", "zpfiles.2"), "zpfiles.2"}}},
  };
}

void runBadInput(Board& board, const BadInput& input, const CommandRun& run) {
  writeBoardWithWork(board);
  input.damage(board);
  Snapshot before = board.snapshot();
  RunResult result = board.run(run.arguments);

  EXPECT_EQ(result.exitCode, run.exitCode);
  EXPECT_NE(result.output.find(run.says), std::string::npos) << result.output;
  EXPECT_NE((result.output + result.diagnostics).find(run.names), std::string::npos)
      << result.output << result.diagnostics;
  Snapshot after = board.snapshot();
  if (!before.count(kJournal)) {
    if (run.journal.empty()) {
      EXPECT_EQ(after.count(kJournal), 0u) << "a journal was left";
    } else {
      EXPECT_EQ(after[kJournal], run.journal);
    }
    after.erase(kJournal);
  }
  EXPECT_TRUE(after == before) << "the run changed the board";
}

TEST(BadInputTest, EveryBadInputIsReportedAndChangesNothing) {
  int runs = 0;
  const std::vector<BadInput> inputs = badInputs();
  for (const BadInput& input : inputs) {
    for (const CommandRun& run : input.runs) {
      std::string command;
      for (const std::string& argument : run.arguments)
        command += " " + argument;
      SCOPED_TRACE(std::string(input.what) + ":" + command);
      {
        SCOPED_TRACE("in memory");
        MemoryBoard board;
        runBadInput(board, input, run);
        ++runs;
      }
      if (input.onTheHostToo) {
        SCOPED_TRACE("on disk");
        DiskBoard board;
        runBadInput(board, input, run);
        ++runs;
      }
    }
  }
  std::cout << "bad inputs tried: " << inputs.size() << " inputs, " << runs << " runs\n";
}

}  // namespace
}  // namespace voziza
