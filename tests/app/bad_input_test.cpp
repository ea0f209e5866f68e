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
#include "test_board.h"
#include "testing/memory_file_system.h"

namespace voziza {
namespace {

using board::Bytes;
using testing::RunResult;
using testing::TestBoard;

using Snapshot = std::map<std::string, Bytes>;
// The key under which both boards' snapshots hold the journal: relative to the root, with "/"
// between the names. runBadInput looks the journal up and takes it out by this key, so a change in
// the form of the snapshot paths must be made here too.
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
  // A run that asks for a key gets key::kNone at once. With a keyboard that can answer, an empty
  // script would end the run with KeysExhausted instead of the exit code that a row expects.
  Board() { test_.keyboard().setCanAnswer(false); }
  TestBoard test_;
};

// Keeps the board as real files below test_'s root: damage is done with host calls or test_'s own
// writers, and run leaves the choice of file system to test_. Rights cannot be taken away here, so
// a row that needs that must set onTheHostToo to false.
class DiskBoard final : public Board {
 public:
  DiskBoard() { test_.writeMinimalBoard(); }
  void writeData(const std::string& name, const Bytes& bytes) override {
    test_.writeData(name, bytes);
  }
  void removeData(const std::string& name) override { test_.removeData(name); }
  void makeDataDirectory(const std::string& name) override {
    std::filesystem::remove(test_.dataPath(name));
    std::filesystem::create_directories(test_.dataPath(name));
  }
  void replaceDataDirectoryByAFile() override {
    // No file "x" is needed: only its path is built, and the parent of that path is the data
    // directory, without a separator at its end, so that a file can take the name.
    std::string directory = std::filesystem::path(test_.dataPath("x")).parent_path().string();
    std::filesystem::remove_all(directory);
    board::writeHostFile(directory, Bytes{'D', 'A', 'T', 'A'});
  }
  void writeCompiledScript(const Bytes& bytes) override {
    test_.writer().writeFile(std::string(board::kScriptDirectory) + "\\ZEPHRANE.KRC", bytes);
  }
  // FAIL marks the test as failed and leaves this function, but not the run: the command that
  // follows still works on a board that was not damaged.
  void denyReading(const std::string&) override { FAIL() << "the host cannot take rights away"; }
  void denyWriting(const std::string&) override { FAIL() << "the host cannot take rights away"; }
  Snapshot snapshot() override {
    Snapshot files;
    // Walks everything below the root, so a change in the script directory or a new file beside
    // the data directory counts as well.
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

// Keeps the board in a tree in memory. files_ gets test_'s environment and root, so that DOS paths
// land below the same root as on the disk board, and run hands files_ to test_ for the commands to
// work on. test_ belongs to the base class and is therefore ready when files_ is built from it.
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
    // The set-up calls of MemoryFileSystem take tree paths, so the DOS name goes through hostPath
    // first. removeEntry takes the directory with all it holds, and the file then stands under the
    // same name.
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
    // Holds for a run that ends in a runtime error too: each way out has to close what it opened.
    // DiskBoard has no such count to check.
    EXPECT_EQ(files_.openFiles(), 0) << "a file was left open";
    return result;
  }

 private:
  std::string path(const std::string& name) { return board::memoryDataPath(files_, name); }
  MemoryFileSystem files_;
};

// The data files every input damages: work for every command. Three users
// (one deleted), three message bases and three file bases (base 2 of each
// list deleted), bulletins and doors with a deleted record.
board::DataFiles boardWithWork() {
  // Made anew at each call, so recount and textRange start from the same bytes that
  // writeBoardWithWork put on the board, and a change to one copy does not reach another.
  board::DataFiles files = board::minimalDataFiles();
  std::vector<board::User> users(3);
  users[0].name = "ZOE";
  users[1].name = "ADAM";
  users[1].deleteMark = "D";
  users[2].name = "MAX";
  for (board::User& user : users)
    user.lastCallDate = "07-10-93";
  files["ZPUSER.DAT"] = board::userFile(users);

  std::vector<Bytes> messageBases;
  std::vector<Bytes> fileBases;
  for (int base = 1; base <= 3; ++base) {
    const std::string n = std::to_string(base);
    // Base 2 lies between two live ones, so that K and L, each for its own list, must erase it and
    // give base 3 its number; rows below expect messages about exactly that move.
    const char* mark = base == 2 ? "D" : "";
    messageBases.push_back(board::messageBaseRecord("", mark, "Base " + n));
    fileBases.push_back(board::fileBaseRecord(mark, "Area " + n));
    board::Message message;
    message.to = "ZOE";
    message.date = "07-12-93";
    // A copy with the same text, so the three texts of a base are equally long: 18 bytes in
    // ZPMSG.1, with message 1 at 0 to 6, message 2 at 6 to 12 and message 3 at 12 to 18. The
    // textRange rows each move one end of these ranges.
    board::Message deleted = message;
    deleted.status = "D";
    board::MessageBaseFiles messages = board::messageBase({deleted, message, message});
    files["ZPHEADER." + n] = messages.headers;
    files["ZPMSG." + n] = messages.texts;
    // One entry for each of the three users. The row with a short ZPINDEX.1 gives only two entries
    // but counts 3: 9 bytes at 3 bytes a record, where three users need 12.
    files["ZPINDEX." + n] = board::mailIndex({{1, 1}, {2, 0}, {3, 2}});
    board::FileEntry live;
    live.filePath = "C:\\FILES\\GAME" + n + ".ZIP";
    board::FileEntry gone = live;
    gone.deleteMark = "D";
    // The deleted entry stands between two live ones, so a pack has to close a gap and not just
    // cut off the end. With the count's own record that makes 4 x 210 = 840 bytes, the length that
    // the ZPFILES.1 rows expect.
    files["ZPFILES." + n] = board::fileEntries({live, gone, live});
  }
  files["ZPMBASE.DAT"] = board::recordFile(board::kListRecordSize, messageBases);
  files["ZPFBASE.DAT"] = board::recordFile(board::kListRecordSize, fileBases);
  files["ZPBLTS.DAT"] =
      board::recordFile(board::kListRecordSize,
                        {board::bulletinRecord("D", "Old"), board::bulletinRecord("", "News")});
  files["ZPDOORS.DAT"] = board::recordFile(
      board::kDoorRecordSize, {board::doorRecord("", "Chess"), board::doorRecord("D", "Trade")});
  return files;
}

void writeBoardWithWork(Board& board) {
  // Goes through writeData, so that both kinds of board get the same bytes. The damage must come
  // after this, or these files would write over it.
  for (const auto& [name, bytes] : boardWithWork())
    board.writeData(name, bytes);
}

// One command on the damaged board and what it must end with.
struct CommandRun {
  std::vector<std::string> arguments;
  int exitCode;
  std::string says;    // a part of the console lines: the report
  std::string names;   // the file that the console or standard error names
  Bytes journal = {};  // the stage-1 journal the run leaves, if any
};

// One kind of damage and the commands tried on it. damage is a function because each command runs
// on a board of its own, where the damage has to be done again.
struct BadInput {
  const char* what;
  std::function<void(Board&)> damage;
  std::vector<CommandRun> runs;
  bool onTheHostToo = true;  // else the in-memory file system alone gives it
};

// Every row that uses this text expects exit code 1. The text promises that nothing was changed,
// which runBadInput then holds against the snapshots.
std::string refusal(const std::string& problem) {
  return "ERROR: " + problem + "; nothing was changed.";
}

// Every row that uses this text expects the same number as its exit code, so 5 gives "Runtime
// error 5 at address 0000:0000" and exit code 5.
std::string runtimeError(int number) {
  return "Runtime error " + std::to_string(number) + " at address 0000:0000";
}

const std::vector<std::string> kU = {"U"};
const std::vector<std::string> kM = {"M"};
const std::vector<std::string> kM1 = {"M", "B:1"};
const std::vector<std::string> kM2 = {"M", "B:2"};
const std::vector<std::string> kM3 = {"M", "B:3"};
const std::vector<std::string> kF = {"F"};
const std::vector<std::string> kF1 = {"F", "B:1"};
const std::vector<std::string> kF2 = {"F", "B:2"};
const std::vector<std::string> kB = {"B"};
const std::vector<std::string> kD = {"D"};
const std::vector<std::string> kK = {"K"};
const std::vector<std::string> kL = {"L"};
const std::vector<std::string> kH = {"H"};
const std::vector<std::string> kA1 = {"A", "B:1"};
const std::vector<std::string> kA2 = {"A", "B:2"};
const std::vector<std::string> kX1 = {"X", "B:1", "D:5"};
const std::vector<std::string> kX2 = {"X", "B:2", "D:5"};
// Twelve argument lists for the faults that start-up meets before the commands part ways, so that
// each of them must end alike.
const std::vector<std::vector<std::string>> kEveryCommand = {kU, kM, kM1, kF, kF1, kB,
                                                             kD, kK, kL,  kH, kA1, kX1};

// The same ending for every command: a fault that start-up meets.
std::vector<CommandRun> everyCommand(int exitCode, const std::string& says,
                                     const std::string& names) {
  std::vector<CommandRun> runs;
  for (const std::vector<std::string>& arguments : kEveryCommand)
    runs.push_back({arguments, exitCode, says, names});
  return runs;
}

// The bytes with the 2-byte count in bytes 0-1 replaced.
Bytes counting(Bytes bytes, std::uint16_t count) {
  // Low byte first: 40000 is 0x9C40 and becomes 0x40, 0x9C. The records behind the count stay as
  // they are, which is how the count comes to disagree with the length. The input must hold at
  // least two bytes.
  bytes[0] = static_cast<std::uint8_t>(count);
  bytes[1] = static_cast<std::uint8_t>(count >> 8);
  return bytes;
}

// The record file of the board with work to do, its count changed.
std::function<void(Board&)> recount(const std::string& name, std::uint16_t count) {
  // The copies that [=] takes are needed, as the function runs long after the caller's strings are
  // gone. at() throws for a name that boardWithWork does not have, so a wrong name in a row cannot
  // pass unnoticed.
  return [=](Board& board) { board.writeData(name, counting(boardWithWork().at(name), count)); };
}

// Message `number` of ZPHEADER.1 pointing at the text range start to end.
std::function<void(Board&)> textRange(int number, std::int32_t start, std::int32_t end) {
  return [=](Board& board) {
    Bytes headers = boardWithWork().at("ZPHEADER.1");
    board::Record field(8);
    // The cast keeps the bits of a negative offset: -5 goes in as 0xFFFFFFFB and is -5 again when
    // read as a signed number.
    field.integer(0, 4, static_cast<std::uint32_t>(start))
        .integer(4, 4, static_cast<std::uint32_t>(end));
    // Record 0 holds the count, so the message number serves as the record number without taking 1
    // off. With 140 bytes a record, message 2 has its range at 2 x 140 + 83 = 363, up to 370. A
    // number above 3 would copy past the end of headers.
    std::copy(field.bytes().begin(), field.bytes().end(),
              headers.begin() + board::kMessageHeaderSize * static_cast<std::size_t>(number) + 83);
    board.writeData("ZPHEADER.1", headers);
  };
}

std::function<void(Board&)> withFile(const std::string& name, const Bytes& bytes) {
  return [=](Board& board) { board.writeData(name, bytes); };
}

// A twin in other letter case of a data file: DOS sees one name.
std::function<void(Board&)> twin(const std::string& name) {
  // Needs a disk that keeps letter case apart; on another, the write would land in the data file
  // itself instead of beside it. The content is no record file, so the rows expect the name alone
  // to be enough for the refusal.
  return withFile(name, Bytes{'T', 'W', 'I', 'N'});
}

std::function<void(Board&)> without(const std::string& name) {
  return [=](Board& board) { board.removeData(name); };
}

std::function<void(Board&)> unreadable(std::vector<std::string> names) {
  return [=](Board& board) {
    for (const std::string& name : names)
      board.denyReading(name);
  };
}

std::vector<BadInput> badInputs() {
  auto oneName = [](const std::string& a, const std::string& b) {
    return refusal(a + " and " + b + " are one name to DOS");
  };
  auto tooShort = [](const std::string& name, int bytes, const std::string& what) {
    return refusal(name + " is " + std::to_string(bytes) + " bytes long, too short for its " +
                   what);
  };
  // Three wordings that look alike but belong to different files: this one to the work files of M,
  // the next to those of F, the third to USER.REP, INDEX3.REP and ZPOLD.DAT. The rows look for
  // them word for word, so they cannot be merged.
  const std::string inTheWay = " is left from an earlier pack and is in the way";
  const std::string leftOver = " is left over from an earlier pack and is in the way";
  const std::string onlyCopy = " already exists and may hold the only copy of ";
  // Each row gives the damage and, per command, the exit code, a part of the report and the name
  // it must mention; journal bytes follow only where the run gets as far as writing one. The
  // lengths come from boardWithWork: ZPHEADER.1 is 560 bytes for 4 records of 140. With 1000
  // message bases counted, H stops at ZPINDEX.4, the first index that is not there.
  std::vector<BadInput> inputs = {
      // Truncated files and counts beyond the records present.
      {"ZPUSER.DAT shorter than its count",
       [](Board& board) {
         Bytes users = boardWithWork().at("ZPUSER.DAT");
         // 3 x 255 + 10 = 775 bytes: the count's record, users 1 and 2 and only 10 bytes of user
         // 3. The count still says 3, which would take 1020.
         users.resize(3 * board::kUserSize + 10);
         board.writeData("ZPUSER.DAT", users);
       },
       {{kU, 1, tooShort("ZPUSER.DAT", 775, "3 users"), "ZPUSER.DAT"},
        {kM, 1, tooShort("ZPUSER.DAT", 775, "3 users"), "ZPUSER.DAT"},
        {kM1, 1, tooShort("ZPUSER.DAT", 775, "3 users"), "ZPUSER.DAT"}}},
      {"ZPUSER.DAT cut inside its count", withFile("ZPUSER.DAT", Bytes{3}),
       everyCommand(100, runtimeError(100), "ZPUSER.DAT")},
      {"ZEPHRANE.CFG shorter than 207 bytes", withFile("ZEPHRANE.CFG", Bytes(206, 9)),
       everyCommand(100, runtimeError(100), "ZEPHRANE.CFG")},
      {"ZEPHRANE.KRC shorter than 85 bytes",
       [](Board& board) { board.writeCompiledScript(Bytes(84, 'C')); },
       everyCommand(100, runtimeError(100), "ZEPHRANE.KRC")},
      {"ZPHEADER.1 counts more messages than it holds", recount("ZPHEADER.1", 5),
       {{kM, 1, tooShort("ZPHEADER.1", 560, "5 messages"), "ZPHEADER.1"},
        {kM1, 1, tooShort("ZPHEADER.1", 560, "5 messages"), "ZPHEADER.1"}}},
      {"ZPFILES.1 counts more entries than it holds", recount("ZPFILES.1", 5),
       {{kF, 1, tooShort("ZPFILES.1", 840, "5 records"), "ZPFILES.1"},
        {kF1, 1, tooShort("ZPFILES.1", 840, "5 records"), "ZPFILES.1"}}},
      {"ZPBLTS.DAT counts more records than it holds", recount("ZPBLTS.DAT", 3),
       {{kB, 1, tooShort("ZPBLTS.DAT", 345, "3 records"), "ZPBLTS.DAT"}}},
      {"ZPDOORS.DAT counts more records than it holds", recount("ZPDOORS.DAT", 3),
       {{kD, 1, tooShort("ZPDOORS.DAT", 555, "3 records"), "ZPDOORS.DAT"}}},
      {"ZPFBASE.DAT counts more records than it holds", recount("ZPFBASE.DAT", 4),
       {{kK, 1, tooShort("ZPFBASE.DAT", 460, "4 records"), "ZPFBASE.DAT"}}},
      {"ZPMBASE.DAT counts more records than it holds", recount("ZPMBASE.DAT", 4),
       {{kL, 1, tooShort("ZPMBASE.DAT", 460, "4 records"), "ZPMBASE.DAT"}}},
      {"ZPINDEX.1 holds fewer entries than there are users",
       withFile("ZPINDEX.1", counting(board::mailIndex({{1, 1}, {2, 0}}), 3)),
       {{kU, 1, refusal("ZPINDEX.1 is 9 bytes long, too short for the entries of 3 users"),
         "ZPINDEX.1"},
        {kM1, 1, refusal("ZPINDEX.1 is 9 bytes long, too short for the 3 users of ZPUSER.DAT"),
         "ZPINDEX.1"},
        {kA1, 100, runtimeError(100), "ZPINDEX.1"},
        {kX1, 100, runtimeError(100), "ZPINDEX.1"}}},

      // Counts above 32,767, and more bases than DOS names allow.
      {"ZPUSER.DAT counts 40,000 users", recount("ZPUSER.DAT", 40000),
       {{kU, 1, refusal("ZPUSER.DAT counts 40000 users, more than the 32767 a user base can hold"),
         "ZPUSER.DAT"},
        {kM1, 1, refusal("ZPUSER.DAT holds 40000 users, more than the 32767 it can hold"),
         "ZPUSER.DAT"}}},
      {"ZPHEADER.1 counts 40,000 messages", recount("ZPHEADER.1", 40000),
       {{kM1, 1, refusal("ZPHEADER.1 holds 40000 messages, more than the 32767 it can hold"),
         "ZPHEADER.1"}}},
      {"ZPFILES.1 counts 40,000 entries", recount("ZPFILES.1", 40000),
       {{kF1, 1,
         refusal("ZPFILES.1 counts 40000 records, more than the 32767 a file base can hold"),
         "ZPFILES.1"}}},
      {"every list counts 40,000 records",
       [](Board& board) {
         // All four lists are damaged at once, yet each command must name its own: B the
         // bulletins, D the doors, K the file bases and L the message bases. recount only returns
         // a function, hence the second pair of brackets that applies it.
         for (const char* list : {"ZPBLTS.DAT", "ZPDOORS.DAT", "ZPFBASE.DAT", "ZPMBASE.DAT"})
           recount(list, 40000)(board);
       },
       {{kB, 1, refusal("ZPBLTS.DAT counts 40000 records, more than the 32767 a list can hold"),
         "ZPBLTS.DAT"},
        {kD, 1, refusal("ZPDOORS.DAT counts 40000 records, more than the 32767 a list can hold"),
         "ZPDOORS.DAT"},
        {kK, 1, refusal("ZPFBASE.DAT counts 40000 records, more than the 32767 a list can hold"),
         "ZPFBASE.DAT"},
        {kL, 1, refusal("ZPMBASE.DAT counts 40000 records, more than the 32767 a list can hold"),
         "ZPMBASE.DAT"}}},
      {"ZPMBASE.DAT counts 1,000 message bases", recount("ZPMBASE.DAT", 1000),
       {{kU, 1,
         refusal("ZPMBASE.DAT counts 1000 message bases, more than the 999 that DOS file "
                 "names allow"),
         "ZPMBASE.DAT"},
        {kM, 1,
         refusal("ZPMBASE.DAT lists 1000 message bases, more than the 999 that DOS names allow"),
         "ZPMBASE.DAT"},
        {kH, 2, runtimeError(2), "ZPINDEX.4"}}},
      {"ZPFBASE.DAT counts 1,000 file bases", recount("ZPFBASE.DAT", 1000),
       {{kF, 1,
         refusal("ZPFBASE.DAT counts 1000 file bases, more than the 999 that DOS file names "
                 "allow"),
         "ZPFBASE.DAT"}}},

      // Text ranges outside ZPMSG.1, negative offsets.
      {"a text range beyond the end of ZPMSG.1", textRange(2, 6, 1000),
       {{kM, 1,
         refusal("message 2 of ZPHEADER.1 has a damaged text range: bytes 6 to 1000 of ZPMSG.1, "
                 "which is 18 bytes long"),
         "ZPMSG.1"},
        {kM1, 1, "message 2 of ZPHEADER.1 has a damaged text range", "ZPMSG.1"}}},
      {"a negative text offset", textRange(2, -5, 12),
       {{kM1, 1,
         refusal("message 2 of ZPHEADER.1 has a damaged text range: bytes -5 to 12 of ZPMSG.1, "
                 "which is 18 bytes long"),
         "ZPMSG.1"}}},
      {"a text that ends before it starts", textRange(3, 12, 8),
       {{kM1, 1,
         refusal("message 3 of ZPHEADER.1 has a damaged text range: bytes 12 to 8 of ZPMSG.1, "
                 "which is 18 bytes long"),
         "ZPMSG.1"}}},

      // Files and directories that are not what they should be.
      {"the data directory is a file",
       [](Board& board) { board.replaceDataDirectoryByAFile(); },
       everyCommand(3, runtimeError(3), "C:\\ZEPH\\DATA\\ (")},
      {"ZPINDEX.1 is a directory",
       [](Board& board) { board.makeDataDirectory("ZPINDEX.1"); },
       {{kU, 1, refusal("ZPINDEX.1 is a directory, not a mail index"), "ZPINDEX.1"},
        // M reads the mail index while it plans, before its journal: the
        // failure leaves none.
        {kM1, 5, runtimeError(5), "ZPINDEX.1"},
        {kH, 5, runtimeError(5), "ZPINDEX.1"},
        {kA1, 5, runtimeError(5), "ZPINDEX.1"},
        {kX1, 5, runtimeError(5), "ZPINDEX.1"}}},
      {"ZPFILES.1 is missing", without("ZPFILES.1"), everyCommand(2, runtimeError(2), "ZPFILES.1")},
      {"ZPINDEX.2 is missing",
       without("ZPINDEX.2"),
       {{kU, 1, "File: ZPINDEX.2 does not exist!", "ZPINDEX.2", {1, 1, 0, 1}},
        {kM2, 1, "File: ZPINDEX.2 does not exist!", "ZPINDEX.2", {3, 2, 0, 1}},
        {kH, 2, runtimeError(2), "ZPINDEX.2"},
        {kA2, 2, runtimeError(2), "ZPINDEX.2"},
        {kX2, 2, runtimeError(2), "ZPINDEX.2"}}},
      {"ZPFILES.2 of the deleted file base is missing",
       without("ZPFILES.2"),
       {{kF2, 1, refusal("there is no file base 2"), "file base 2"},
        {kK, 1, refusal("ZPFILES.2 does not exist, but deleted file base 2 must be erased"),
         "ZPFILES.2"}}},
      {"ZPHEADER.3 is missing",
       without("ZPHEADER.3"),
       {{kM3, 1, "File: ZPHEADER.3 does not exist!", "ZPHEADER.3", {3, 3, 0, 1}},
        {kL, 1,
         refusal("ZPHEADER.3 does not exist, but message base 3 must become message base 2"),
         "ZPHEADER.3"}}},

      // Files that cannot be read, a read-only data directory and index.
      {"ZPUSER.DAT cannot be read", unreadable({"ZPUSER.DAT"}),
       everyCommand(5, runtimeError(5), "ZPUSER.DAT"), false},
      // Read to measure the room the pack needs before its journal is written.
      {"ZPMSG.1 cannot be read",
       unreadable({"ZPMSG.1"}),
       {{kM, 5, runtimeError(5), "ZPMSG.1"}, {kM1, 5, runtimeError(5), "ZPMSG.1"}},
       false},
      {"ZPFILES.2 cannot be read",
       unreadable({"ZPFILES.2"}),
       {{kF2, 5, runtimeError(5), "ZPFILES.2"}},
       false},
      {"ZPINDEX.1 cannot be read",
       unreadable({"ZPINDEX.1"}),
       // U measures every mail index and M reads it while they plan, before
       // their journal: the failure leaves none.
       {{kU, 5, runtimeError(5), "ZPINDEX.1"},
        {kM1, 5, runtimeError(5), "ZPINDEX.1"},
        {kH, 5, runtimeError(5), "ZPINDEX.1"},
        {kA1, 5, runtimeError(5), "ZPINDEX.1"},
        {kX1, 5, runtimeError(5), "ZPINDEX.1"}},
       false},
      {"ZPBLTS.DAT and ZPDOORS.DAT cannot be read",
       unreadable({"ZPBLTS.DAT", "ZPDOORS.DAT"}),
       {{kB, 5, runtimeError(5), "ZPBLTS.DAT"}, {kD, 5, runtimeError(5), "ZPDOORS.DAT"}},
       false},
      {"the data directory is read-only",
       [](Board& board) { board.denyWriting(""); },
       {{kU, 5, runtimeError(5), "VUROZURI.DAT"},
        {kM, 5, runtimeError(5), "VUROZURI.DAT"},
        {kF1, 5, runtimeError(5), "VUROZURI.DAT"},
        {kB, 5, runtimeError(5), "ZPBLTS.DAT"},
        {kD, 5, runtimeError(5), "ZPDOORS.DAT"},
        {kK, 5, runtimeError(5), "ZPFBASE.DAT"},
        {kL, 5, runtimeError(5), "ZPMBASE.DAT"}},
       false},
      {"ZPINDEX.2 is read-only",
       [](Board& board) { board.denyWriting("ZPINDEX.2"); },
       {{kH, 5, runtimeError(5), "ZPINDEX.2"},
        {kA2, 5, runtimeError(5), "ZPINDEX.2"},
        {kX2, 5, runtimeError(5), "ZPINDEX.2"}},
       false},

      // Leftover backup and work files, and a leftover journal.
      {"a leftover USER.REP",
       withFile("USER.REP", Bytes{1}),
       {{kU, 1, refusal("USER.REP" + onlyCopy + "the user base"), "USER.REP"}}},
      {"a leftover INDEX3.REP",
       withFile("INDEX3.REP", Bytes{1}),
       {{kU, 1, refusal("INDEX3.REP" + onlyCopy + "a mail index"), "INDEX3.REP"}}},
      {"a leftover FILES.REP",
       withFile("FILES.REP", Bytes{1}),
       {{kF, 1, refusal("FILES.REP" + leftOver), "FILES.REP"},
        {kF1, 1, refusal("FILES.REP" + leftOver), "FILES.REP"}}},
      {"a leftover ZPFILESN.1",
       withFile("ZPFILESN.1", Bytes{1}),
       {{kF1, 1, refusal("ZPFILESN.1" + leftOver), "ZPFILESN.1"}}},
      {"a leftover ZPOLD.DAT",
       withFile("ZPOLD.DAT", Bytes{1}),
       {{kB, 1, refusal("ZPOLD.DAT" + onlyCopy + "a list"), "ZPOLD.DAT"},
        {kD, 1, refusal("ZPOLD.DAT" + onlyCopy + "a list"), "ZPOLD.DAT"},
        {kK, 1, refusal("ZPOLD.DAT" + onlyCopy + "a list"), "ZPOLD.DAT"},
        {kL, 1, refusal("ZPOLD.DAT" + onlyCopy + "a list"), "ZPOLD.DAT"}}},
      {"a leftover journal", withFile("VUROZURI.DAT", Bytes{1, 0, 0, 2, 0}),
       everyCommand(1, "Damaged data files exist, VUROZURI.EXE must be run before VOZIZA.EXE",
                    "VUROZURI.EXE")},

      // Twins in other letter case, which DOS cannot tell apart.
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
         // The twins hold a count of 0 and no records. Inside this loop twin is the file name and
         // hides the function above, hence the direct call of writeData.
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
  // The work files of a message base pack.
  for (const char* name : {"HEADER.REP", "MSG.REP", "INDEX.REP", "HEADER.DAT", "MSG.DAT"}) {
    // name goes into the row as a bare pointer, which stays good after the loop because it points
    // to a string literal. A name built at run time would have to be kept elsewhere, as
    // BadInput::what owns nothing.
    inputs.push_back(
        {name,
         withFile(name, Bytes{1}),
         {{kM, 1, refusal(name + inTheWay), name}, {kM1, 1, refusal(name + inTheWay), name}}});
  }
  return inputs;
}

// The steps must keep this order: the board, the damage, the snapshot, the run. With the snapshot
// taken before the damage, the damage itself would count as a change that the run made.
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
  // A journal that was there before the run, as in the leftover journal row, stays in both
  // snapshots and must come through unchanged. Otherwise it is judged by the row and then taken
  // out, so that the last comparison covers everything else.
  if (!before.count(kJournal)) {
    if (run.journal.empty()) {
      EXPECT_EQ(after.count(kJournal), 0u) << "a journal was left";
    } else {
      // operator[] adds an empty entry when no journal was left, so a missing one fails here as a
      // difference; the erase below clears it again.
      EXPECT_EQ(after[kJournal], run.journal);
    }
    after.erase(kJournal);
  }
  EXPECT_TRUE(after == before) << "the run changed the board";
}

TEST(BadInputTest, EveryBadInputIsReportedAndChangesNothing) {
  int commands = 0;
  int runs = 0;
  const std::vector<BadInput> inputs = badInputs();
  for (const BadInput& input : inputs) {
    for (const CommandRun& run : input.runs) {
      // Counts each pair of input and command once, which equals the runs in memory; runs also
      // counts those on disk. Twelve commands on both boards give commands 12 and runs 24, so the
      // last line reports 24 - 12 = 12 on disk.
      ++commands;
      std::string command;
      for (const std::string& argument : run.arguments)
        command += " " + argument;
      SCOPED_TRACE(std::string(input.what) + ":" + command);
      {
        SCOPED_TRACE("in memory");
        // A new board for each command, as a run may leave a journal that would stop the next one
        // at start-up.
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
  std::cout << "bad inputs tried: " << inputs.size() << " inputs, " << commands
            << " commands on them in memory, " << runs - commands << " of those on disk too\n";
}

}  // namespace
}  // namespace voziza
