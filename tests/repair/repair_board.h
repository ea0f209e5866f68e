// What the repair tests share: a small board on which every command that
// changes files has work to do, and the repair program run in-process.
#pragma once

#include <string>
#include <vector>

#include "board/board_records.h"
#include "fault_file_system.h"
#include "repair/repair_program.h"
#include "test_board.h"

namespace voziza::testing {

// Today is 07-14-93 and the day limit 30, as for every test board.
//  - Users: one deleted, one expired, three kept, whose order by name is
//    not their order in the file.
//  - Message bases 1 to 3 (ZPMBASE.DAT: base 1 deleted, for L): base 1 and
//    2 with deleted, expired and kept messages and mail pointers that move,
//    base 3 empty.
//  - File bases 1 to 3 (ZPFBASE.DAT: base 2 deleted, for K), with deleted
//    entries and entries out of order.
//  - Bulletins and doors with a deleted record each.
inline void writeWorkBoard(TestBoard& board) {
  using namespace board;
  board.writeMinimalBoard();
  auto user = [](const char* name, const char* lastCall, const char* mark = "") {
    User u;
    u.name = name;
    u.lastCallDate = lastCall;
    u.deleteMark = mark;
    u.text30a = std::string("address of ") + name;
    return u;
  };
  board.writeData(
      "ZPUSER.DAT",
      userFile({user("Zed Zulu", "07-01-93"), user("amy adams", "07-10-93", "D"),
                user("Carl", "01-01-92"), user("bob", "07-12-93"), user("Al", "00-00-00")}));

  auto message = [](const char* to, const char* date, const char* status = "",
                    const char* text = "Hello.") {
    Message m;
    m.to = to;
    m.date = date;
    m.status = status;
    m.text = text;
    return m;
  };
  const std::vector<std::vector<Message>> bases = {
      {message("BOB", "07-01-93"), message("ALL", "07-02-93", "D", "gone"),
       message("AL", "01-01-93", "", "old"), message("@USER", "07-13-93", "", "to everyone"),
       message("Zed Zulu", "07-14-93", "P", "private")},
      {message("ALL", "06-01-93", "", "expired"), message("bob", "07-10-93", "", "kept"),
       message("AL", "07-11-93", "D")},
      {}};
  const std::vector<std::vector<MailEntry>> indexes = {{{0, 0}, {1, 2}, {2, 0}, {4, 1}, {5, 3}},
                                                       {{3, 0}, {1, 1}, {0, 0}, {2, 2}, {9, 0}},
                                                       {{0, 0}, {0, 0}, {0, 0}, {0, 0}, {0, 0}}};
  std::vector<Bytes> messageBaseRecords;
  for (std::size_t i = 0; i < bases.size(); ++i) {
    const std::string n = std::to_string(i + 1);
    MessageBaseFiles files = messageBase(bases[i]);
    board.writeData("ZPHEADER." + n, files.headers);
    board.writeData("ZPMSG." + n, files.texts);
    board.writeData("ZPINDEX." + n, mailIndex(indexes[i]));
    messageBaseRecords.push_back(messageBaseRecord("", i == 0 ? "D" : "", "Base " + n));
  }
  board.writeData("ZPMBASE.DAT", recordFile(kListRecordSize, messageBaseRecords));

  auto entry = [](const char* name, const char* date, const char* mark = "") {
    FileEntry e;
    e.filePath = std::string("C:\\FILES\\") + name;
    e.fileDate = date;
    e.deleteMark = mark;
    e.text40a = std::string("about ") + name;
    return e;
  };
  const std::vector<std::vector<FileEntry>> fileBases = {
      {entry("ZETA.ZIP", "07-01-93"), entry("ALPHA.ZIP", "06-01-93", "D"),
       entry("BETA.ZIP", "05-01-93")},
      {entry("ONLY.ZIP", "01-01-93")},
      {entry("MID.ZIP", "02-02-93"), entry("AAA.ZIP", "03-03-93"),
       entry("OLD.ZIP", "01-01-90", "D"), entry("ABC.ZIP", "04-04-93")}};
  std::vector<Bytes> fileBaseRecords;
  for (std::size_t i = 0; i < fileBases.size(); ++i) {
    const std::string n = std::to_string(i + 1);
    board.writeData("ZPFILES." + n, fileEntries(fileBases[i]));
    fileBaseRecords.push_back(fileBaseRecord(i == 1 ? "D" : "", "Area " + n));
  }
  board.writeData("ZPFBASE.DAT", recordFile(kListRecordSize, fileBaseRecords));

  board.writeData("ZPBLTS.DAT", recordFile(kListRecordSize, {bulletinRecord("", "News"),
                                                             bulletinRecord("D", "Old news"),
                                                             bulletinRecord("", "Rules")}));
  board.writeData("ZPDOORS.DAT",
                  recordFile(kDoorRecordSize, {doorRecord("D", "Gone"), doorRecord("", "Trade"),
                                               doorRecord("", "Chess")}));
}

// A board whose mail indexes are larger than the record layer's buffer of
// 64 KB, for H, A and X: 25,000 users and three message bases, each with a
// mail index of about 75 KB, whose entries have every kind of new-mail
// count (0, 255 and between) and pointers from 0 to 96.
//  - ZPINDEX.1 holds exactly an entry per user, as a pack leaves it;
//  - ZPINDEX.2 holds three entries more than its count;
//  - ZPINDEX.3 counts and holds ten users fewer (H writes past a gap).
// H, A and X read no more of ZPUSER.DAT than its count, so that file holds
// its first record alone.
inline void writeLargeIndexBoard(TestBoard& board) {
  using namespace board;
  constexpr int kUsers = 25000;
  board.writeMinimalBoard();
  Bytes users = userFile({});
  users[0] = kUsers & 0xFF;
  users[1] = kUsers >> 8;
  board.writeData("ZPUSER.DAT", users);
  board.writeData("ZPMBASE.DAT", recordFile(kListRecordSize,
                                            std::vector<Bytes>(3, messageBaseRecord("", "", "B"))));
  auto entries = [](int count, int seed) {
    std::vector<MailEntry> list;
    for (int i = 1; i <= count; ++i) {
      const int newMail = (i + seed) % 7 == 0 ? 255 : (i + seed) % 5 == 0 ? 0 : (i * 13) % 200;
      list.push_back(
          {static_cast<std::uint16_t>((i + seed) % 97), static_cast<std::uint8_t>(newMail)});
    }
    return list;
  };
  board.writeData("ZPINDEX.1", mailIndex(entries(kUsers, 0)));
  Bytes second = mailIndex(entries(kUsers + 3, 1));
  second[0] = kUsers & 0xFF;
  second[1] = kUsers >> 8;
  board.writeData("ZPINDEX.2", second);
  board.writeData("ZPINDEX.3", mailIndex(entries(kUsers - 10, 2)));
}

// vurozuri with these arguments, on the board's environment.
inline RunResult runRepair(TestBoard& board, FileSystem& files,
                           const std::vector<std::string>& arguments = {}) {
  return board.runWith([&](Platform& platform) { return repair::runRepair(platform, arguments); },
                       files, "vurozuri");
}

inline RunResult runRepair(TestBoard& board, const std::vector<std::string>& arguments = {}) {
  auto files = board.makeFileSystem();
  return runRepair(board, *files, arguments);
}

// A clean run of voziza on a fresh work board: the file operations it did
// (FaultFileSystem's log lines) and the data directory it left.
struct CleanRun {
  std::vector<std::string> log;
  DirectorySnapshot packed;
};

inline CleanRun cleanRun(const std::vector<std::string>& arguments) {
  TestBoard board;
  writeWorkBoard(board);
  auto files = board.makeFileSystem();
  FaultFileSystem counting(*files);
  board.run(arguments, counting);
  return {counting.log(), board.snapshot()};
}

// The number of the first operation of the log whose line contains `what`.
inline int operationNumber(const std::vector<std::string>& log, const std::string& what) {
  for (const std::string& line : log) {
    if (line.find(what) != std::string::npos) return std::stoi(line);
  }
  return 0;
}

}  // namespace voziza::testing
