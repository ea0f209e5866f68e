// Boards for the checker's tests: a small clean board built by hand, whose
// every file agrees with every other, for the tests to damage one way at a
// time.
#pragma once

#include <string>
#include <vector>

#include "test_board.h"

namespace voziza::testing {

// ZPUSER.DAT as a user base pack leaves it: the users (upper-case names, in
// name order) in the given order, the letter index in record 0 worked out
// by hand, and N + 1 at byte 162.
inline board::Bytes packedUserFile(const std::vector<board::User>& users) {
  board::Record header(board::kUserSize);
  const auto count = static_cast<std::uint16_t>(users.size());
  header.integer(0, 2, count).integer(162, 2, count + 1u);
  for (int k = 1; k <= 26; ++k) {
    std::uint16_t slot = count == 0 ? 1 : count;
    for (std::uint16_t r = 1; r <= count; ++r) {
      const std::string& name = users[r - 1u].name;
      const unsigned initial = name.empty() ? 0 : static_cast<unsigned char>(name[0]);
      if (initial >= static_cast<unsigned>('A' + k - 1)) {
        slot = r;
        break;
      }
    }
    header.integer(6 * static_cast<std::size_t>(k), 2, slot);
  }
  board::Bytes file = header.bytes();
  for (const board::User& user : users)
    board::append(file, board::userRecord(user));
  return file;
}

inline std::vector<board::User> cleanUsers() {
  std::vector<board::User> users(3);
  users[0].name = "ADAM ALPHA";
  users[1].name = "BOB BETA";
  users[2].name = "CAROL GAMMA";
  for (board::User& user : users)
    user.lastCallDate = "07-10-93";
  return users;
}

// Three users; message base 1 with three messages and every pointer inside
// it; file base 1 with two entries whose files exist; two bulletins and a
// door. Today is 07-14-93.
inline void writeCleanBoard(TestBoard& board) {
  board.writeMinimalBoard();
  board.writeData("ZPUSER.DAT", packedUserFile(cleanUsers()));
  std::vector<board::Message> messages(3);
  for (board::Message& message : messages)
    message.date = "07-12-93";
  messages[1].to = "BOB BETA";
  board::MessageBaseFiles base = board::messageBase(messages);
  board.writeData("ZPHEADER.1", base.headers);
  board.writeData("ZPMSG.1", base.texts);
  board.writeData("ZPINDEX.1", board::mailIndex({{3, 0}, {1, 1}, {0, 0}}));
  std::vector<board::FileEntry> entries(2);
  entries[0].filePath = "C:\\FILES\\GAME.ZIP";
  entries[1].filePath = "C:\\FILES\\TOOL.ZIP";
  for (const board::FileEntry& entry : entries)
    board.writer().writeFile(entry.filePath, board::Bytes{'x'});
  board.writeData("ZPFILES.1", board::fileEntries(entries));
  board.writeData("ZPBLTS.DAT",
                  board::recordFile(board::kListRecordSize, {board::bulletinRecord("", "News"),
                                                             board::bulletinRecord("", "Rules")}));
  board.writeData("ZPDOORS.DAT",
                  board::recordFile(board::kDoorRecordSize, {board::doorRecord("", "Game")}));
}

}  // namespace voziza::testing
