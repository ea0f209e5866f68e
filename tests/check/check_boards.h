// Boards for the checker's tests: a small clean board built by hand, whose
// every file agrees with every other, for the tests to damage one way at a
// time, and the ways to damage it.
#pragma once

#include <algorithm>
#include <cstdint>
#include <string>
#include <vector>

#include "test_board.h"

namespace voziza::testing {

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
  board.writeData("ZPUSER.DAT", board::packedUserFile(cleanUsers()));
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

// The first `length` bytes.
inline Bytes cut(Bytes bytes, std::size_t length) {
  bytes.resize(length);
  return bytes;
}

// The record count in bytes 0-1 of a data file.
inline void setCount(TestBoard& board, const std::string& name, std::uint16_t count) {
  Bytes bytes = board.readData(name);
  bytes[0] = static_cast<std::uint8_t>(count);
  bytes[1] = static_cast<std::uint8_t>(count >> 8);
  board.writeData(name, bytes);
}

// Message `number` of base 1 of the clean board, dated within the packs'
// limits and pointed at these bytes of ZPMSG.1.
inline void pointMessage(TestBoard& board, std::uint32_t number, const std::string& status,
                         std::int32_t start, std::int32_t end) {
  board::Message message;
  message.status = status;
  message.date = "07-12-93";
  Bytes header = board::messageHeader(message, start, end);
  Bytes headers = board.readData("ZPHEADER.1");
  std::copy(header.begin(), header.end(), headers.begin() + number * board::kMessageHeaderSize);
  board.writeData("ZPHEADER.1", headers);
}

}  // namespace voziza::testing
